/*
 * Each frame takes one straight step along the route and resets the index to 0 after the last
 * waypoint, closing the loop.
 */
#include "mission/path_follower.h"

#include "mission/session_link.h"
#include "mission/waypoint_path.h"

namespace nq {

void pathFollower::on_setup() { speed = 5.0f; }

void pathFollower::on_frame(float dt) {
    const waypoints::Step step = waypoints::walk_straight(object(), path, currentPoint, reachDistance, true, speed, dt);
    if (step == waypoints::Step::idle) return;
    if (step == waypoints::Step::ended) currentPoint = 0;
    if (GameManager::LevelCompleted) speed = 0.0f;
}

}  // namespace nq
