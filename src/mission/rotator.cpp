#include "mission/rotator.h"

#include "platform/core/scene_object.h"

namespace nq {

void Rotator::on_frame(float dt) {
    time += dt;
    const float a = curve.evaluate(time);
    const float yaw = object().euler_angles().y;
    // Degrees a frame, not a second; pitch and roll are forced upright.
    object().set_euler_angles({0.0f, yaw + a * speed, 0.0f});
}

}  // namespace nq
