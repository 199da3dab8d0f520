#pragma once
// The player's hands on a taxiing plane: the taxi canvas's hold buttons (left, right, accelerate,
// brake), the arrow or WASD keys, space to brake, and the gamepad, handed to the CarController on the
// same object each frame step. Switched off, the controller gets neutral input and the plane rolls to
// a stop. (See car_controller.h for the three components.)
#include "platform/core/behaviour.h"
#include "platform/vehicles/player_controls.h"

namespace nq {

class CarUserControl final : public Behaviour {
public:
    DirectionButtons buttons;  // forward = accelerate, back = brake, then reverse
    ControlSettings controls;

    const ControlAxes& axes() const { return axes_; }

private:
    void on_disable() override;
    void on_frame(float dt) override;

    ControlAxes axes_;
};

}  // namespace nq
