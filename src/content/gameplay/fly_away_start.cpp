/*
 * Takes another object's position and yaw, with pitch and roll zeroed, and stays put without one.
 */
#include "content/gameplay/fly_away_start.h"

#include "platform/core/scene_object.h"

namespace nq {

void FlyAwayStart::on_enable() {
    const SceneObject* plane = from.get();
    if (!plane) return;
    object().set_position(plane->position());
    object().set_euler_angles({0.0f, plane->euler_angles().y, 0.0f});
}

}  // namespace nq
