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
Step walk(SceneObject& self, const std::vector<ObjectHandle>& path, int& currentPoint, float reachDistance, bool face,
          Move&& move) {
    if (currentPoint < 0 || currentPoint >= static_cast<int>(path.size())) return Step::idle;
    const glm::vec3 target = path[static_cast<std::size_t>(currentPoint)]->position();
    const float before = glm::length(target - self.position());
    move(target);
    if (face) self.look_at(target);
    if (before < reachDistance) ++currentPoint;
    return currentPoint >= static_cast<int>(path.size()) ? Step::ended : Step::walking;
}

// What a walker does once it has passed its route's last waypoint: the one thing the walkers differ in.
enum class AtEnd {
    stop,    // `is_stop` set and the speed to 0: it stands short of the last waypoint for good
    vanish,  // the same, and its scene object is destroyed
    loop,    // back to the first waypoint: the route is walked in an endless loop
};

// One walker's route and its rule for the end. `is_stop` and `speed` are the walker's own (or
// shared) values that a stop sets; either may be absent.
struct Route {
    const std::vector<ObjectHandle>& path;
    int& currentPoint;
    float reachDistance;
    bool face;
    AtEnd at_end;
    bool* is_stop = nullptr;
    float* speed = nullptr;
};

// A frame of a walker: nothing once stopped, else the step above, then the route's end rule.
template <class Move>
Step follow(SceneObject& self, const Route& r, Move&& move) {
    if (r.is_stop && *r.is_stop) return Step::idle;
    const Step step = walk(self, r.path, r.currentPoint, r.reachDistance, r.face, move);
    if (step != Step::ended) return step;
    if (r.at_end == AtEnd::loop) {
        r.currentPoint = 0;
        return step;
    }
    if (r.is_stop) *r.is_stop = true;
    if (r.speed) *r.speed = 0.0f;
    if (r.at_end == AtEnd::vanish) self.destroy();
    return step;
}

// The straight move most walkers use: at most `speed` x `dt` toward the target, never past it.
inline Step follow_straight(SceneObject& self, const Route& r, float speed, float dt) {
    return follow(self, r, [&](glm::vec3 target) { self.move_towards(target, speed * dt); });
}

}  // namespace nq::waypoints
