/*
 * Appends pointer events to the caller's list and remembers what is down, so repeats and stray
 * releases are filtered here. The mouse and the fingers are kept apart, and lift_all() ends both.
 */
#include "platform/window/pointer_tracker.h"

#include <algorithm>

namespace nq {

void PointerTracker::mouse_button(bool down, glm::vec2 pos, std::vector<PointerEvent>& out) {
    // Stored even when no event follows, as lift_all() reports the mouse there.
    mouse_pos_ = pos;
    if (down == mouse_down_) return;
    mouse_down_ = down;
    out.push_back({0, down ? PointerPhase::down : PointerPhase::up, pos});
}

void PointerTracker::mouse_move(glm::vec2 pos, std::vector<PointerEvent>& out) {
    mouse_pos_ = pos;
    if (mouse_down_) out.push_back({0, PointerPhase::move, pos});
}

void PointerTracker::finger(std::int64_t device, std::int64_t finger, PointerPhase phase, glm::vec2 pos,
                            std::vector<PointerEvent>& out) {
    const auto key = std::make_pair(device, finger);
    auto it = fingers_.find(key);
    if (it == fingers_.end()) {
        if (phase != PointerPhase::down) return;
        // With ids 1 and 3 in use the next finger gets 2.
        int id = 1;  // 0 is the mouse
        while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second.id == id; })) ++id;
        it = fingers_.emplace(key, Finger{id, pos}).first;
    } else if (phase == PointerPhase::down) {
        phase = PointerPhase::move;  // a second report of the same touch moves it
    }
    it->second.pos = pos;
    out.push_back({it->second.id, phase, pos});
    // Erased last, because the event above still reads the id.
    if (phase == PointerPhase::up) fingers_.erase(it);
}

void PointerTracker::lift_all(std::vector<PointerEvent>& out) {
    if (mouse_down_) out.push_back({0, PointerPhase::up, mouse_pos_});
    // A real release arriving later is then dropped instead of reported twice.
    mouse_down_ = false;
    for (const auto& [key, f] : fingers_) out.push_back({f.id, PointerPhase::up, f.pos});
    fingers_.clear();
}

}  // namespace nq
