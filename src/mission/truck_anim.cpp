#include "mission/truck_anim.h"

#include "mission/waypoint_path.h"

namespace nq {

void TruckAnim::on_frame(float dt) {
    if (is_stop) return;
    const waypoints::Step step = waypoints::walk_straight(object(), path, currentPoint, reachDistance, false, speed, dt);
    if (step == waypoints::Step::idle) return;
    if (step == waypoints::Step::ended) {
        is_stop = true;
        speed = 0.0f;
    }
    // Degrees a frame, not a second: the wheels spin with the frame rate.
    const float turn = isChk ? 10.0f : -10.0f;
    for (const ObjectHandle& wheel : wheels) wheel->rotate_about({1.0f, 0.0f, 0.0f}, turn, Space::self);
}

}  // namespace nq
