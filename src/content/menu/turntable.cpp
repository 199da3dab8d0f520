/*
 * Yaws its object by rate times frame time, so the speed does not depend on the frame rate.
 */
#include "content/menu/turntable.h"

#include "platform/core/scene_object.h"

namespace nq {

void Turntable::on_frame(float dt) { object().rotate({0.0f, degrees_per_second * dt, 0.0f}, Space::world); }

}  // namespace nq
