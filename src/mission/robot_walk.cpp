/*
 * Walks the route once with the walk cycle on. Passing the last waypoint zeroes the shared speed,
 * clears the animation flag and latches is_stop, so later frames do nothing.
 */
#include "mission/robot_walk.h"

#include "mission/waypoint_path.h"
#include "platform/core/components.h"
#include "platform/core/scene_object.h"

namespace nq {

void RobotWalk::on_setup() {
    is_stop = false;
    speed = 3.0f;
    if (auto* anim = object().get<Animator>()) anim->set_bool("is_walk", true);
}

void RobotWalk::on_frame(float dt) {
    if (is_stop) return;
    if (waypoints::walk_straight(object(), path, currentPoint, reachDistance, true, speed, dt) != waypoints::Step::ended)
        return;
    speed = 0.0f;
    if (auto* anim = object().get<Animator>()) anim->set_bool("is_walk", false);
    is_stop = true;
}

}  // namespace nq
