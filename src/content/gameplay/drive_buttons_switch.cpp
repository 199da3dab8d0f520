/*
 * Copies the first button set whose forward button is shown into the control each frame; with none
 * shown, the last copied set stays.
 */
#include "content/gameplay/drive_buttons_switch.h"

#include "platform/core/scene_object.h"
#include "platform/vehicles/car_user_control.h"

namespace nq {

void DriveButtonsSwitch::on_frame(float) {
    CarUserControl* control = object().get<CarUserControl>();
    if (!control) return;
    for (const DirectionButtons& set : sets)
        if (const SceneObject* b = set.forward.get(); b && b->shown()) {
            control->buttons = set;
            return;
        }
}

}  // namespace nq
