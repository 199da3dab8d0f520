/*
 * Walks the object along its route with the shared waypoint step, switching the walk animation on
 * at set-up and off on the frame that passes the last waypoint; later frames are idle.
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
    const waypoints::Route route{path, currentPoint, reachDistance, true, waypoints::AtEnd::stop, &is_stop, &speed};
    if (waypoints::follow_straight(object(), route, speed, dt) != waypoints::Step::ended) return;
    if (auto* anim = object().get<Animator>()) anim->set_bool("is_walk", false);
}

}  // namespace nq
