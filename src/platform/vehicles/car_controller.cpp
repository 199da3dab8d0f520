/*
 * Steps the ground drive on the object each frame with the last input set.
 */
#include "platform/vehicles/car_controller.h"

#include "platform/core/engine.h"
#include "platform/vehicles/scene_ground.h"

namespace nq {

void CarController::on_disable() { drive_.stop(); }

void CarController::on_frame(float dt) {
    if (!params_applied_) {
        // Copied once; later edits to params don't reach the drive.
        drive_.set_params(params);
        params_applied_ = true;
    }
    drive_.step(object(), input_, dt, scene_ground(engine()));
}

}  // namespace nq
