#pragma once
// A crash detector for any further body of a level (a vehicle, an aircraft part): a hurdle hit or
// entering water fails the level 2 s later.
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "session/level_outcome.h"

namespace nq {

class BodyCollided final : public Behaviour {
public:
    Ref<ParticleEffect> blastParticle;
    Ref<SoundSource> blastSound;

    void LoadNext();

private:
    void on_setup() override;
    void on_trigger_enter(SceneObject& other) override;
    void on_collision_enter(SceneObject& other) override;
    void Crash(FailReason why);

    bool is_check = false;  // set for good by the first crash
};

}  // namespace nq
