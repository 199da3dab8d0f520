#pragma once
// Drives a taxiing plane on its wheels. One of the ground-vehicle controller's three components on
// each taxiable plane, beside CarEngineSound and CarUserControl:
//   CarController   driving: the taxi model, stepped on the object's pose each frame step
//   CarEngineSound  the engine loop, following the speed
//   CarUserControl  player input: the taxi canvas's hold buttons, keys and gamepad
// To park the plane, switch each off with one call: obj.get<CarEngineSound>()->set_enabled(false),
// obj.get<CarController>()->set_enabled(false) (the plane stops where it stands),
// obj.get<CarUserControl>()->set_enabled(false) (its input goes back to neutral).
#include "platform/core/behaviour.h"
#include "platform/vehicles/ground_drive.h"

namespace nq {

class CarController final : public Behaviour {
public:
    // The taxi figures; read at the first frame step (a content helper sets the plane's ride height).
    GroundVehicleParams params = ground_vehicle_params(GroundVehicleKind::taxiing_plane);

    // Pedals and wheel for the following frame steps, kept until changed.
    void set_input(const GroundVehicleInput& input) { input_ = input; }
    const GroundVehicleInput& input() const { return input_; }
    const GroundVehicleState& state() const { return drive_.state(); }
    float speed() const { return drive_.state().speed; }
    GroundDrive& drive() { return drive_; }

private:
    void on_disable() override;
    void on_frame(float dt) override;

    GroundVehicleInput input_;
    GroundDrive drive_;
    bool params_applied_ = false;
};

}  // namespace nq
