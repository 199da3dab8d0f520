#pragma once
// The win of the ground levels, on the vehicle the player drives: the first checkpoint finishes
// the level, except in the parking levels, which count checkpoints up to the goal and then play
// the parking sequence, and the cargo level, which hands over to its cut scene. A hurdle is a
// crash.
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/ui/widgets.h"

namespace nq {

class levelComplete final : public Behaviour {
public:
    ObjectHandle camera_parent;   // the driving camera rig, hidden when parking is finished
    ObjectHandle standPlane;      // the parked aircraft shown then
    ObjectHandle truckAnimFrwd;   // the service truck driving up
    ObjectHandle truckAnimBack;   // and driving away
    ObjectHandle charLand;        // the ground crew at the parked aircraft
    ObjectHandle l7Truck;         // the cargo level's truck
    ObjectHandle driveCanvas;     // on-screen vehicle controls
    ObjectHandle l7CutScene;      // the cargo cut scene, carrying l7End
    ObjectHandle driveCamera;     // the vehicle camera
    Ref<TextLabel> t_checkpoint;  // optional outside the counting levels
    Ref<ParticleEffect> blastParticle;
    Ref<SoundSource> blastSound;
    Ref<ParticleEffect> starParticle;  // optional
    Ref<SoundSource> m_checkpoint;
    // The taxiing vehicle's controller parts on this object, switched off when it is parked.
    Component* engineSound = nullptr;
    Component* carDrive = nullptr;
    Component* userControl = nullptr;

    void RemoveCheck();
    void LoadNext();

private:
    void on_setup() override;
    void on_trigger_enter(SceneObject& other) override;
    void on_collision_enter(SceneObject& other) override;
    void FinishParking();
    void FinishCargo();
    void ShowCount();
    Routine CharLand();

    bool is_check = false;  // while set, every contact is ignored
    int counter = 0;        // checkpoints passed
};

}  // namespace nq
