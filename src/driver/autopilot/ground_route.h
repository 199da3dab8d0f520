#pragma once
// A way across the ground round the obstacles on it (buildings, parked planes), as seen from above:
// the shortest line through the corners of the obstacles grown by the vehicle's clearance, the way
// a driver picks a line round the end of a parked plane rather than through it.
#include <glm/vec2.hpp>

#include <vector>

namespace nq {

// An obstacle's footprint: a rectangle turned about world up.
struct Footprint {
    glm::vec2 centre{0.0f};        // world x, z
    glm::vec2 axis_x{1.0f, 0.0f};  // unit: its local x axis on the ground
    glm::vec2 half{0.5f};          // half its extent along local x and along the axis 90° from it
};

class GroundRoute {
public:
    explicit GroundRoute(std::vector<Footprint> obstacles) : obstacles_(std::move(obstacles)) {}

    // Waypoints from `from` to `to`, the last being `to`, staying `clearance` metres clear of every
    // obstacle. An obstacle that already holds either end within its clearance is driven past as it
    // is (the vehicle stands beside it). Straight to `to` when nothing lies in between or no way round
    // is found.
    std::vector<glm::vec2> plan(glm::vec2 from, glm::vec2 to, float clearance) const;

    // True when the segment passes within `clearance` of the obstacle.
    static bool blocks(const Footprint& obstacle, glm::vec2 a, glm::vec2 b, float clearance);

private:
    std::vector<Footprint> obstacles_;
};

}  // namespace nq
