#pragma once
// The marker over the checkpoint to take next, seen from afar: round the next ring a crown of
// arrowheads pointing into its opening that turns slowly (the other rings have none), over the next
// pad a light column and an arrow bobbing above it. It only looks: no collider, no trigger. The
// level's CheckpointGuide shows the next checkpoint's beacon and hides the others.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <glm/vec3.hpp>

namespace nq {

class Engine;
class SceneObject;

class GoalBeacon final : public Behaviour {
public:
    ObjectHandle spinner;     // turns about its parent's up axis
    float spin = 60.0f;       // degrees a second
    float bob = 0.0f;         // metres up and down
    float bob_period = 1.6f;  // seconds

private:
    void on_frame(float dt) override;
    float t_ = 0.0f;
};

// The beacons, named "goal_beacon", under a ring checkpoint of `radius` and a pad of `size`.
SceneObject& add_ring_beacon(Engine& e, SceneObject& ring, float radius);
SceneObject& add_pad_beacon(Engine& e, SceneObject& pad, glm::vec3 size);

}  // namespace nq
