#pragma once
// The robot pilot the player walks in the first level: reaching the checkpoint at the aircraft
// hands the session over to the level-1 cut scene.
#include "platform/core/behaviour.h"

namespace nq {

class RobotControl final : public Behaviour {
public:
    ObjectHandle l1Cam1Anim;  // the cut scene's first animated camera, shown at the hand-over

    void RemoveCheck();

private:
    void on_setup() override;
    void on_trigger_enter(SceneObject& other) override;

    bool is_check = false;  // while set, every contact is ignored
};

}  // namespace nq
