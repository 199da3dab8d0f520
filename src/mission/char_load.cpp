/*
 * Walks its object along the path once and destroys it at the end, with is_stop barring any
 * further step.
 */
#include "mission/char_load.h"

#include "mission/waypoint_path.h"

namespace nq {

void CharLoad::on_setup() { is_stop = false; }

void CharLoad::on_frame(float dt) {
    if (is_stop) return;
    if (waypoints::walk_straight(object(), path, currentPoint, reachDistance, false, speed, dt) != waypoints::Step::ended)
        return;
    is_stop = true;
    speed = 0.0f;
    object().destroy();
}

}  // namespace nq
