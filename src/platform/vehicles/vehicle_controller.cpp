/*
 * Each frame the controls are read into axes_, turned into input_, stepped through the drive, and
 * the engine sound then follows the drive's pitch and volume. Three switches gate input, driving
 * and sound separately, and turning one off also clears what it left running.
 */
#include "platform/vehicles/vehicle_controller.h"

#include "platform/core/engine.h"
#include "platform/vehicles/engine_sound.h"
#include "platform/vehicles/scene_ground.h"
#include "platform/vehicles/vehicle_settings.h"

namespace nq {
namespace {

ControlSources sources_for(ControllerType type) {
    switch (type) {
    case ControllerType::keyboard: return ControlSources::physical;
    case ControllerType::mobile: return ControlSources::both;
    case ControllerType::custom: return ControlSources::touch;
    }
    return ControlSources::both;
}

}  // namespace

void VehicleController::set_engine_sound_on(bool on) {
    sound_on_ = on;
    if (!on) silence();
}

void VehicleController::set_driving_on(bool on) {
    driving_on_ = on;
    if (!on) drive_.stop();
}

// Both are zeroed because on_frame() keeps stepping with input_; the last held command would
// otherwise go on driving.
void VehicleController::set_player_input_on(bool on) {
    input_on_ = on;
    if (!on) {
        axes_ = {};
        input_ = {};
    }
}

void VehicleController::silence() {
    if (SoundSource* s = engine_sound_source(engine_sound, object())) silence_engine_sound(*s);
}

// The three switches stay as set, so enabling again resumes with them.
void VehicleController::on_disable() {
    drive_.stop();
    silence();
}

void VehicleController::on_frame(float dt) {
    // Handed over once: changing params after the first step has no effect.
    if (!params_applied_) {
        drive_.set_params(params);
        params_applied_ = true;
    }
    if (input_on_) {
        axes_ = read_controls(engine().input(), touch_from_buttons(buttons), sources_for(vehicle_controller_type()),
                              0.0f, dt, controls);
        input_ = to_drive_input(axes_);
    }
    if (driving_on_) drive_.step(object(), input_, dt, scene_ground(engine()));
    if (sound_on_)
        if (SoundSource* s = engine_sound_source(engine_sound, object()))
            run_engine_sound(*s, drive_.engine_pitch(), drive_.engine_volume());
}

}  // namespace nq
