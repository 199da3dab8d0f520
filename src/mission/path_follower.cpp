/*
 * Moves the object one straight step along its looping route each frame, then zeroes the shared
 * speed if the level is won.
 */
#include "mission/path_follower.h"

#include "mission/session_link.h"
#include "mission/waypoint_path.h"

namespace nq {

void pathFollower::on_setup() { speed = 5.0f; }

void pathFollower::on_frame(float dt) {
    const waypoints::Route route{path, currentPoint, reachDistance, true, waypoints::AtEnd::loop};
    if (waypoints::follow_straight(object(), route, speed, dt) == waypoints::Step::idle) return;
    if (GameManager::LevelCompleted) speed = 0.0f;  // the level is won: every follower halts
}

}  // namespace nq
