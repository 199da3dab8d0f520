/*
 * Checks each frame whether the controls object is shown with its Canvas enabled, and passes the
 * result to the vehicle as its input switch.
 */
#include "content/gameplay/vehicle_input_gate.h"

#include "platform/core/scene_object.h"
#include "platform/ui/widgets.h"
#include "platform/vehicles/vehicle_controller.h"

namespace nq {

void VehicleInputGate::apply() {
    VehicleController* vc = object().get<VehicleController>();
    if (!vc) return;
    const SceneObject* c = controls.get();
    const Canvas* canvas = c ? c->get<Canvas>() : nullptr;
    const bool handed_over = c && c->shown() && canvas && canvas->enabled();
    // The setter runs only on a change.
    if (vc->player_input_on() != handed_over) vc->set_player_input_on(handed_over);
}

}  // namespace nq
