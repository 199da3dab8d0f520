#pragma once
// The step shared by the waypoint walkers (trucks, crew, path followers, the robot's walker):
// head for path[currentPoint]; a waypoint is passed as soon as a frame starts within
// reachDistance of it, so walkers cut each corner by up to that distance.
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

#include <glm/geometric.hpp>

#include <vector>

namespace nq::waypoints {

enum class Step {
    idle,     // nothing to walk to (an empty path, or the walk is over)
    walking,  // moved toward the current waypoint
    ended,    // moved, and the last waypoint has just been passed: currentPoint == path size
};

// `move(target)` moves the walker toward the waypoint's position in its own way; with `face` the
// walker then turns its nose to the waypoint, world up kept up.
template <class Move>
Step walk(SceneObject& self, const std::vector<ObjectHandle>& path, int& currentPoint, float reachDistance,
          bool face, Move&& move) {
    if (currentPoint < 0 || currentPoint >= static_cast<int>(path.size())) return Step::idle;
    const glm::vec3 target = path[static_cast<std::size_t>(currentPoint)]->position();
    const float before = glm::length(target - self.position());
    move(target);
    if (face) self.look_at(target);
    if (before < reachDistance) ++currentPoint;
    return currentPoint >= static_cast<int>(path.size()) ? Step::ended : Step::walking;
}

// The straight move most walkers use: at most `speed` x `dt` toward the target, never past it.
inline Step walk_straight(SceneObject& self, const std::vector<ObjectHandle>& path, int& currentPoint,
                          float reachDistance, bool face, float speed, float dt) {
    return walk(self, path, currentPoint, reachDistance, face,
                [&](glm::vec3 target) { self.move_towards(target, speed * dt); });
}

}  // namespace nq::waypoints
