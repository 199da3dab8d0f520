#pragma once
// An engine's looping sound on a SoundSource: running at a pitch and volume, or silent.
#include "platform/core/components.h"
#include "platform/core/handle.h"

namespace nq {

// The source a vehicle part plays: the one set in the scene, else the first on the vehicle itself.
SoundSource* engine_sound_source(const Ref<SoundSource>& assigned, const SceneObject& vehicle);

// Starts the loop if it is not playing and sets its pitch and volume.
void run_engine_sound(SoundSource& source, float pitch, float volume);
// Stops it.
void silence_engine_sound(SoundSource& source);

}  // namespace nq
