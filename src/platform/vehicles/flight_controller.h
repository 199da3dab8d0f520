#pragma once
// Flies one flyable plane from the player's controls: the on-screen joystick and throttle bar, keys
// and a gamepad, merged into one set of axes. Each frame step (game time: nothing moves while paused)
// advances the plane's flight model and writes the object's pose, keeps the throttle bar showing the
// lever, drives the engine sound, writes the altitude into the shown text the scene names and the
// airspeed into its readout while that is shown. The joystick's knob shows the stick as the keys or
// a gamepad push it while no finger holds it.
//
// A pose set on the plane from outside (the session's copy_pose_from of a start marker) is taken as a
// new start: on its wheels when it stands at gear height above the ground, else flying along its nose
// at approach speed. The throttle bar set from outside (1 for an in-air start) moves the lever.
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/ui/widgets.h"
#include "platform/vehicles/control_axes.h"
#include "platform/vehicles/flight_model.h"
#include "platform/vehicles/pose_watch.h"

#include <optional>
#include <limits>
#include <string>

namespace nq {

// What the plane is doing, for the session, the mission objects and the autopilot.
struct FlightSnapshot {
    float speed = 0.0f;     // m/s airspeed
    float throttle = 0.0f;  // 0..1, the lever
    int altitude = 0;       // whole metres of the wheels above the ground, as the readout shows
    bool on_ground = true;
    bool stalled = false;
    bool lifted_off = false;       // in the last frame step
    bool touched_down = false;     // in the last frame step; the figures below describe it
    float touchdown_speed = 0.0f;  // m/s
    float sink_rate = 0.0f;        // m/s downwards
};

class FlightController final : public Behaviour {
public:
    FlightParams params;              // the plane's flight figures, filled by the scene
    ObjectHandle joystick;            // the on-screen flight joystick (a Joystick), read while shown
    ObjectHandle throttle_bar;        // the throttle bar (a ScrollBar, 0..1), kept showing the lever
    std::string altitude_readout;     // name of the text showing whole metres, found while shown; empty: none
    Ref<SoundSource> engine_sound;    // the engine loop; the plane's own SoundSource when left empty
    Ref<TextLabel> airspeed_readout;  // written while shown: whole units of airspeed
    float airspeed_unit = 3.6f;       // readout units per m/s (3.6: km/h)
    ControlSettings controls;
    float idle_pitch = 0.75f, full_pitch = 1.6f;  // engine sound playback rate, idle to full power
    float idle_volume = 0.35f, full_volume = 1.0f;
    float ground_start_slack = 1.0f;  // m: wheels this close above the ground start on the ground
    // m, world y: the altitude counts from the higher of the ground and this, the sea's surface,
    // so that over water it reads the height above the waves, not above the sea bed.
    float surface_floor = -std::numeric_limits<float>::infinity();

    const FlightSnapshot& snapshot() const { return snapshot_; }
    const FlightState& flight_state() const { return state_; }
    // The merged control axes of the last frame step.
    const ControlAxes& axes() const { return axes_; }
    const FlightModel& model();

private:
    void on_enable() override;
    void on_disable() override;
    void on_frame(float dt) override;

    void restart_from_pose();
    TouchControls touch_controls() const;
    void write_outputs();

    std::optional<FlightModel> model_;
    FlightParams model_params_;  // what model_ was made from
    FlightState state_;
    ControlAxes axes_;
    FlightSnapshot snapshot_;
    float lever_ = 0.0f;
    std::optional<float> bar_written_;  // the bar's value as this controller last left it
    PoseWatch pose_;
};

}  // namespace nq
