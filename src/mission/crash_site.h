#pragma once
// A crash of what the player drives or flies: it stops dead where it hit and falls silent, the
// explosion bursts and sounds there, and the session keeps why the level was lost.
#include "platform/core/components.h"
#include "platform/core/scene_object.h"
#include "session/level_outcome.h"

namespace nq::mission {

// `part` is the body that hit (the hull, a wing, a load); the vehicle that carries it stops.
void wreck(SceneObject& part, FailReason why, const Ref<ParticleEffect>& blast, const Ref<SoundSource>& boom);

}  // namespace nq::mission
