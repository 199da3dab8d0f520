/*
 * Advances along the path each frame and, once walk_straight reports the end, resets currentPoint
 * to 0 to begin again.
 */
#include "mission/char_walk.h"

#include "mission/waypoint_path.h"

namespace nq {

void CharWalk::on_setup() { is_stop = false; }

void CharWalk::on_frame(float dt) {
    if (is_stop) return;
    if (waypoints::walk_straight(object(), path, currentPoint, reachDistance, true, speed, dt) == waypoints::Step::ended)
        currentPoint = 0;
}

}  // namespace nq
