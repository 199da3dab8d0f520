#include "mission/rotation_object.h"

#include "platform/core/scene_object.h"

namespace nq {

// Not scaled by the frame time: the spin follows the frame rate.
void RotationObject::on_frame(float) { object().rotate({xAngle, yAngle, zAngle}, Space::world); }

}  // namespace nq
