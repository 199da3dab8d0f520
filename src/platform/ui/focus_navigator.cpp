/*
 * Picks the index of a rect from a list, either by its distance to a point or by a move from
 * another rect. Nothing is kept between calls: focus_step sorts in a vector the caller lends it,
 * and a result is an index into the span passed in, so it holds only for that same list. Next and
 * previous sort the indices with reads_before, while the four directions score the rects instead.
 * Here y grows downwards.
 */
#include "platform/ui/focus_navigator.h"

#include <glm/common.hpp>

#include <algorithm>
#include <limits>

namespace nq {

bool reads_before(const Widget::Rect& a, const Widget::Rect& b) {
    // Heights of 40 and 20 give a band of 10: centres 8 apart vertically share a row and go by x,
    // while 12 apart go by y.
    const float band = 0.5f * std::min(a.extent().y, b.extent().y);
    const float dy = a.centre().y - b.centre().y;
    if (dy < -band) return true;
    if (dy > band) return false;
    return a.centre().x < b.centre().x;
}

std::optional<std::size_t> nearest_rect(std::span<const Widget::Rect> rects, glm::vec2 point) {
    std::optional<std::size_t> best;
    float best_d = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // Distance to the rect itself, not its centre: the pointer resting on a wide button picks it.
        const glm::vec2 q = glm::clamp(point, rects[i].min, rects[i].max);
        const glm::vec2 d = point - q;
        const float dist = d.x * d.x + d.y * d.y;
        // Strict, so the lowest index wins among equally near rects, as when the point lies inside
        // two that overlap.
        if (dist < best_d) {
            best_d = dist;
            best = i;
        }
    }
    return best;
}

std::optional<std::size_t> focus_step(std::span<const Widget::Rect> rects, std::size_t from, FocusMove move,
                                      std::vector<std::size_t>& scratch) {
    if (from >= rects.size() || move == FocusMove::none) return std::nullopt;
    if (move == FocusMove::next || move == FocusMove::previous) {
        scratch.clear();
        for (std::size_t i = 0; i < rects.size(); ++i) scratch.push_back(i);
        std::sort(scratch.begin(), scratch.end(), [&](std::size_t a, std::size_t b) {
            if (reads_before(rects[a], rects[b])) return true;
            if (reads_before(rects[b], rects[a])) return false;
            return a < b;
        });
        const auto at = static_cast<std::size_t>(std::find(scratch.begin(), scratch.end(), from) - scratch.begin());
        const std::size_t n = scratch.size();
        // Adding n first keeps the unsigned index from wrapping below zero: with n = 4, previous
        // from 0 gives 3. A lone rect leads back to itself.
        return scratch[move == FocusMove::next ? (at + 1) % n : (at + n - 1) % n];
    }
    glm::vec2 dir{0.0f};
    switch (move) {
    case FocusMove::left: dir = {-1.0f, 0.0f}; break;
    case FocusMove::right: dir = {1.0f, 0.0f}; break;
    case FocusMove::up: dir = {0.0f, -1.0f}; break;
    case FocusMove::down: dir = {0.0f, 1.0f}; break;
    default: break;
    }
    const Widget::Rect& here = rects[from];
    std::optional<std::size_t> best;
    float best_score = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (i == from) continue;
        const Widget::Rect& r = rects[i];
        // Ahead: the candidate's near edge lies past the focused control's centre.
        const glm::vec2 d = r.centre() - here.centre();
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1.0f) continue;
        // Across: zero while the two overlap sideways, else the gap between them.
        float across;
        if (dir.x != 0.0f)
            across = std::max({0.0f, r.min.y - here.max.y, here.min.y - r.max.y});
        else
            across = std::max({0.0f, r.min.x - here.max.x, here.min.x - r.max.x});
        // A rect 100 ahead and in line scores 100; one 60 ahead with a sideways gap of 30 scores
        // 120 and loses.
        const float score = along + 2.0f * across;
        if (score < best_score) {
            best_score = score;
            best = i;
        }
    }
    return best;
}

}  // namespace nq
