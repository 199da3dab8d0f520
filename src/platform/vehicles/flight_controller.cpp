/*
 * Turns the player's merged controls into one flight model step per frame, then copies the
 * resulting pose onto the scene object and publishes the figures to the snapshot, readouts, knob
 * and engine sound. Between steps the flight state held here leads, and the object's pose is read
 * back only after something else moved it. The lever runs in a loop: merged from its last value,
 * stored, shown on the bar, and compared with the bar on the next frame.
 */
#include "platform/vehicles/flight_controller.h"

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "platform/vehicles/engine_sound.h"
#include "platform/vehicles/player_controls.h"
#include "platform/vehicles/scene_ground.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace nq {

const FlightModel& FlightController::model() {
    // Compares with the raw figures kept beside the model, because the model clamps its own copy.
    // A rebuild leaves the flight state untouched.
    if (!model_ || !(model_params_ == params)) {
        model_.emplace(params);
        model_params_ = params;
    }
    return *model_;
}

void FlightController::on_enable() {
    // The last step's lift-off and touch-down are stale once the plane was away.
    snapshot_.lifted_off = snapshot_.touched_down = false;
}

void FlightController::on_disable() {
    if (SoundSource* s = engine_sound_source(engine_sound, object())) silence_engine_sound(*s);
}

void FlightController::on_frame(float dt) {
    // Also refuses NaN; the pose and snapshot then stay as they were.
    if (!(dt > 0.0f)) return;
    // Must precede the step, which would otherwise overwrite the newly placed pose.
    if (pose_.moved_elsewhere(object())) restart_from_pose();

    axes_ =
        merge_controls(lever_, held_keys(engine().input()), engine().input().gamepad(), touch_controls(), dt, controls);
    lever_ = axes_.throttle;
    model().step(state_, to_flight_input(axes_), dt, scene_ground(engine()));

    SceneObject& self = object();
    self.set_position(state_.position);
    self.set_rotation(state_.orientation);
    // Recorded after both writes, so that this controller's own move is not taken for a new start.
    pose_.record(self);
    write_outputs();
}

void FlightController::restart_from_pose() {
    const FlightModel& m = model();
    const GroundQuery ground = scene_ground(engine());
    const glm::vec3 p = object().position();
    const float heading = attitude_of(object().rotation()).heading;
    // Negative when the wheels are below the ground, which also counts as parked. With y 3.2, gear
    // 2 and ground 1 it is 0.2, within the default slack of 1.
    const float wheels_above_ground = p.y - m.params().gear_height - ground_height(ground, p.x, p.z);
    state_ = wheels_above_ground <= ground_start_slack ? m.parked({p.x, p.z}, heading, ground)
                                                       : m.flying(p, heading, m.approach_speed());
}

TouchControls FlightController::touch_controls() const {
    TouchControls touch;
    if (const SceneObject* o = joystick.get(); o && o->shown())
        if (const Joystick* j = o->get<Joystick>(); j && j->enabled()) touch.joystick = j->axes();
    // A bar that no longer shows what this controller left on it was moved: by a finger, or by the session.
    if (const SceneObject* o = throttle_bar.get())
        if (const ScrollBar* bar = o->get<ScrollBar>(); bar && (!bar_written_ || bar->value() != *bar_written_))
            touch.throttle_bar = bar->value();
    return touch;
}

void FlightController::write_outputs() {
    if (SceneObject* o = throttle_bar.get())
        if (ScrollBar* bar = o->get<ScrollBar>()) {
            bar->set_value(lever_);
            // Reads the bar back because the next frame's comparison is exact.
            bar_written_ = bar->value();
        }

    const FlightModel& m = model();
    snapshot_.speed = state_.airspeed;
    snapshot_.throttle = lever_;
    const GroundQuery ground = scene_ground(engine());
    // With the sea bed at -30 and the floor at 0, wheels at 12 read 12, not 42.
    const float floor = surface_floor;
    snapshot_.altitude =
        m.altitude_above_ground(state_, [&ground, floor](float x, float z) { return std::max(ground(x, z), floor); });
    snapshot_.on_ground = state_.on_ground;
    snapshot_.stalled = state_.stalled;
    snapshot_.lifted_off = state_.lifted_off;
    snapshot_.touched_down = state_.touched_down;
    snapshot_.touchdown_speed = state_.touchdown_speed;
    snapshot_.sink_rate = state_.sink_rate;

    // The readout is found only while it is shown.
    if (SceneObject* readout = altitude_readout.empty() ? nullptr : engine().find(altitude_readout))
        if (TextLabel* text = readout->get<TextLabel>()) text->text = std::to_string(snapshot_.altitude);
    if (TextLabel* speed = airspeed_readout.get(); speed && speed->object().shown())
        speed->text = std::to_string(static_cast<int>(std::lround(std::max(state_.airspeed, 0.0f) * airspeed_unit)));
    // Keys and a gamepad move the on-screen stick's knob as a finger would.
    if (SceneObject* o = joystick.get(); o && o->shown())
        if (Joystick* j = o->get<Joystick>()) j->show_knob({axes_.roll, axes_.forward});

    if (SoundSource* s = engine_sound_source(engine_sound, object())) {
        const float speed_share = std::min(state_.airspeed / std::max(m.params().max_speed, 1.0f), 1.0f);
        // Half lever at half top speed gives 0.5, so by default pitch 1.175 and volume 0.675.
        const float power = 0.6f * lever_ + 0.4f * speed_share;
        run_engine_sound(*s, idle_pitch + (full_pitch - idle_pitch) * power,
                         idle_volume + (full_volume - idle_volume) * power);
    }
}

}  // namespace nq
