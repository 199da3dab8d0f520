/*
 * Picks an engine's sound source, then starts, retunes or stops its loop to suit the caller.
 */
#include "platform/vehicles/engine_sound.h"

#include "platform/core/scene_object.h"

namespace nq {

SoundSource* engine_sound_source(const Ref<SoundSource>& assigned, const SceneObject& vehicle) {
    if (SoundSource* s = assigned.get()) return s;
    return vehicle.get<SoundSource>();
}

void run_engine_sound(SoundSource& source, float pitch, float volume) {
    source.pitch = pitch;
    source.volume = volume;
    // While the loop already plays, a call changes only its pitch and volume.
    if (!source.playing()) {
        source.loop = true;
        source.play();
    }
}

void silence_engine_sound(SoundSource& source) {
    if (source.playing()) source.stop();
}

}  // namespace nq
