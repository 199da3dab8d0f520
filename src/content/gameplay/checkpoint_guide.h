#pragma once
// Shows the player which checkpoint comes next: of the level's checkpoints still in play (children
// of its object tagged "checkpoint", in their order), the first glows in the "next" colour and
// carries its beacon (the child "goal_beacon"); the others wait in the "later" one, without.
#include "platform/core/behaviour.h"

#include <glm/vec4.hpp>

namespace nq {

class SceneObject;

// The checkpoint to take next among `level`'s children: the first shown one tagged "checkpoint".
SceneObject* next_checkpoint(const SceneObject& level);

class CheckpointGuide final : public Behaviour {
public:
    glm::vec4 next{0.25f, 1.0f, 0.35f, 1.0f};
    glm::vec4 later{1.0f, 0.80f, 0.15f, 0.75f};

private:
    void on_frame(float dt) override;
};

}  // namespace nq
