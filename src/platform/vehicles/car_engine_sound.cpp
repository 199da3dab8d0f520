#include "platform/vehicles/car_engine_sound.h"

#include "platform/core/scene_object.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/engine_sound.h"

namespace nq {

void CarEngineSound::on_disable() {
    if (SoundSource* s = engine_sound_source(source, object())) silence_engine_sound(*s);
}

void CarEngineSound::on_frame(float) {
    SoundSource* s = engine_sound_source(source, object());
    CarController* car = object().get<CarController>();
    if (!s || !car) return;
    // A switched-off controller leaves the engine idling where the plane stands.
    run_engine_sound(*s, car->drive().engine_pitch(), car->drive().engine_volume());
}

}  // namespace nq
