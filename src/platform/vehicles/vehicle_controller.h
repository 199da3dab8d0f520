#pragma once
// Drives the fuel tanker or the pickup: one component with the ground-vehicle controller's three
// parts, each switched by one call:
//   set_engine_sound_on(false)  silent
//   set_driving_on(false)       the vehicle stops where it stands and no longer moves
//   set_player_input_on(false)  no input reaches the driving; the vehicle rolls to a stop
// Switching the whole component off (set_enabled(false), or hiding the vehicle) stops and silences it.
//
// Which controls drive it follows vehicle_controller_type(): keyboard (keys and gamepad), mobile (the
// VehicleCanvas hold buttons, keys and gamepad; what the session writes) or custom (the buttons only).
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/vehicles/ground_drive.h"
#include "platform/vehicles/player_controls.h"

namespace nq {

class VehicleController final : public Behaviour {
public:
    // The driving figures, read at the first frame step.
    GroundVehicleParams params = ground_vehicle_params(GroundVehicleKind::fuel_tanker);
    DirectionButtons buttons;       // VehicleCanvas: forward = accelerate, back = brake, then reverse
    Ref<SoundSource> engine_sound;  // the engine loop; the vehicle's own SoundSource when left empty
    ControlSettings controls;

    void set_engine_sound_on(bool on);
    void set_driving_on(bool on);
    void set_player_input_on(bool on);
    bool engine_sound_on() const { return sound_on_; }
    bool driving_on() const { return driving_on_; }
    bool player_input_on() const { return input_on_; }

    // The merged axes and what reached the driving in the last frame step.
    const ControlAxes& axes() const { return axes_; }
    const GroundVehicleInput& input() const { return input_; }
    const GroundVehicleState& state() const { return drive_.state(); }
    float speed() const { return drive_.state().speed; }

private:
    void on_disable() override;
    void on_frame(float dt) override;
    void silence();

    bool sound_on_ = true, driving_on_ = true, input_on_ = true;
    bool params_applied_ = false;
    ControlAxes axes_;
    GroundVehicleInput input_;
    GroundDrive drive_;
};

}  // namespace nq
