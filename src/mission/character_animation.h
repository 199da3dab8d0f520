#pragma once
// Switches a figure's walk cycle on and off when the scene asks (animation events, controls).
#include "platform/core/behaviour.h"
#include "platform/core/components.h"

namespace nq {

class CharacterAnimation final : public Behaviour {
public:
    Ref<Animator> anim;  // found by the set-up step on the object or below it

    void startWalk();
    void EndWalk();

private:
    void on_setup() override;
};

}  // namespace nq
