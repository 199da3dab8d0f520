#include "mission/truck_anim.h"

#include "mission/waypoint_path.h"

namespace nq {

void TruckAnim::on_frame(float dt) {
    const waypoints::Route route{path, currentPoint, reachDistance, false, waypoints::AtEnd::stop, &is_stop, &speed};
    if (waypoints::follow_straight(object(), route, speed, dt) == waypoints::Step::idle) return;
    // Degrees a frame, not a second: the wheels spin with the frame rate, the stopping frame's too.
    const float turn = isChk ? 10.0f : -10.0f;
    for (const ObjectHandle& wheel : wheels) wheel->rotate_about({1.0f, 0.0f, 0.0f}, turn, Space::self);
}

}  // namespace nq
