/*
 * Merges the player's controls into axes each frame and passes them on as drive input.
 */
#include "platform/vehicles/car_user_control.h"

#include "platform/core/engine.h"
#include "platform/vehicles/car_controller.h"

namespace nq {

void CarUserControl::on_disable() {
    axes_ = {};
    // The controller keeps its last input, so a held accelerator would otherwise go on driving.
    if (CarController* car = object().get<CarController>()) car->set_input({});
}

void CarUserControl::on_frame(float dt) {
    axes_ = read_controls(engine().input(), touch_from_buttons(buttons), ControlSources::both, 0.0f, dt, controls);
    if (CarController* car = object().get<CarController>()) car->set_input(to_drive_input(axes_));
}

}  // namespace nq
