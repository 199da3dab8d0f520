/*
 * Plans a path in two stages: the straight line first, then, if an obstacle blocks it, a
 * cheapest-first search (Dijkstra) over the corners of the obstacles near that line. One segment
 * test, blocks(), decides both the straight line and each link of the search, so links are tested
 * only as the search asks for them. Points are turned into a rectangle's own frame before they are
 * compared with it, which reduces a turned rectangle to two plain ranges.
 */
#include "driver/autopilot/ground_route.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace nq {
namespace {

// Exactly on the grown edge, rounding could put a corner inside its own rectangle. With half 10
// and clearance 2 the edge is at 12 and the corner at 13.8.
constexpr float kCornerSlack = 1.15f;  // corners sit a little outside the grown rectangle

glm::vec2 axis_z(const Footprint& f) { return {-f.axis_x.y, f.axis_x.x}; }

glm::vec2 to_local(const Footprint& f, glm::vec2 p) {
    const glm::vec2 d = p - f.centre;
    return {glm::dot(d, f.axis_x), glm::dot(d, axis_z(f))};
}

// Strict comparisons: a point exactly on the grown edge counts as outside.
bool inside(const Footprint& f, glm::vec2 p, float clearance) {
    const glm::vec2 l = to_local(f, p);
    return std::abs(l.x) < f.half.x + clearance && std::abs(l.y) < f.half.y + clearance;
}

}  // namespace

bool GroundRoute::blocks(const Footprint& f, glm::vec2 a, glm::vec2 b, float clearance) {
    // The segment against the grown rectangle, in the rectangle's own frame (slabs).
    const glm::vec2 p = to_local(f, a);
    const glm::vec2 d = to_local(f, b) - p;
    const glm::vec2 half = f.half + glm::vec2(clearance);
    // t0..t1 is the part of the segment, as fractions from a to b, inside the slabs looked at so
    // far. With p = -10, d = 20 and half = 5 it shrinks to 0.25..0.75.
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 2; ++i) {
        // Parallel to this slab, so dividing by d would be useless: the segment is outside it all
        // along, or the slab sets no limit.
        if (std::abs(d[i]) < 1e-6f) {
            if (std::abs(p[i]) >= half[i]) return false;
            continue;
        }
        float ta = (-half[i] - p[i]) / d[i];
        float tb = (half[i] - p[i]) / d[i];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 >= t1) return false;
    }
    return true;
}

std::vector<glm::vec2> GroundRoute::plan(glm::vec2 from, glm::vec2 to, float clearance) const {
    // Only what does not hold either end, and lies near the straight way, can be in the way.
    std::vector<const Footprint*> near;
    // Ends 100 m apart give 135 m, measured from the midpoint to the circle round each obstacle.
    const float reach = glm::length(to - from) * 0.75f + 60.0f;
    const glm::vec2 mid = 0.5f * (from + to);
    for (const Footprint& f : obstacles_)
        if (!inside(f, from, clearance) && !inside(f, to, clearance) &&
            glm::length(f.centre - mid) - glm::length(f.half) < reach)
            near.push_back(&f);

    auto clear = [&](glm::vec2 a, glm::vec2 b) {
        return std::none_of(near.begin(), near.end(), [&](const Footprint* f) { return blocks(*f, a, b, clearance); });
    };
    if (clear(from, to)) return {to};

    // Visibility graph over the grown corners; node 0 is the start, node 1 the goal.
    std::vector<glm::vec2> nodes{from, to};
    for (const Footprint* f : near) {
        const glm::vec2 h = (f->half + glm::vec2(clearance)) * kCornerSlack;
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const glm::vec2 corner = f->centre + f->axis_x * (sx * h.x) + axis_z(*f) * (sz * h.y);
                // A corner that another obstacle covers is no place to drive through.
                if (std::none_of(near.begin(), near.end(),
                                 [&](const Footprint* g) { return inside(*g, corner, clearance); }))
                    nodes.push_back(corner);
            }
    }
    const std::size_t n = nodes.size();
    std::vector<float> cost(n, std::numeric_limits<float>::infinity());
    // n is no node's index, so it marks a node not reached yet.
    std::vector<std::size_t> previous(n, n);
    using Item = std::pair<float, std::size_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    cost[0] = 0.0f;
    open.push({0.0f, 0});
    while (!open.empty()) {
        const auto [c, i] = open.top();
        open.pop();
        // A node is pushed again whenever a cheaper way to it turns up; its older, dearer entries
        // are dropped here.
        if (c > cost[i]) continue;
        // The cheapest entry comes out first, so the goal's cost is final once it is taken out.
        if (i == 1) break;
        for (std::size_t j = 1; j < n; ++j) {
            if (j == i) continue;
            const float next = c + glm::length(nodes[j] - nodes[i]);
            if (next < cost[j] && clear(nodes[i], nodes[j])) {
                cost[j] = next;
                previous[j] = i;
                open.push({next, j});
            }
        }
    }
    if (previous[1] == n) return {to};
    std::vector<glm::vec2> route;
    // Walks back from the goal and stops at node 0, which leaves the start out of the route.
    for (std::size_t i = 1; i != 0; i = previous[i]) route.push_back(nodes[i]);
    std::reverse(route.begin(), route.end());
    return route;
}

}  // namespace nq
