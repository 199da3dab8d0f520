#pragma once
// The flyable aircraft's contacts: counts the checkpoint rings flown through and pays for each,
// starts the closing cut scene at the level's goal, and turns water or an obstacle into a crash.
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/ui/widgets.h"
#include "session/level_outcome.h"

#include <vector>

namespace nq {

class Player final : public Behaviour {
public:
    ObjectHandle airplane;                   // hidden when a closing cut scene takes over
    ObjectHandle air_camera;                 // the flight camera rig, hidden with it
    std::vector<ObjectHandle> flyCutScene;   // fly-away cut scene, by plane index
    std::vector<ObjectHandle> landCutScene;  // landing cut scene, by plane index
    Ref<TextLabel> t_checkpoint;             // "passed/total"
    Ref<ParticleEffect> blastParticle;       // a crash
    Ref<SoundSource> blastSound;             // and its bang
    Ref<SoundSource> m_checkpoint;           // chime at each checkpoint
    Ref<ParticleEffect> starParticle;        // sparkle at each checkpoint

    void startCutScene();
    void RemoveCheck();
    void LoadNext();

private:
    void on_setup() override;
    void on_trigger_enter(SceneObject& other) override;
    void on_collision_enter(SceneObject& other) override;
    void PassCheckpoint(SceneObject& checkpoint);
    void Crash(FailReason why);
    void ShowCount();
    Routine StartCutScene();

    int counter = 0;        // checkpoints passed in this flight
    bool is_check = false;  // while set, every contact is ignored
};

}  // namespace nq
