#pragma once
// A ground-crew figure walking its route in an endless loop, facing where it goes.
#include "platform/core/behaviour.h"

#include <vector>

namespace nq {

class CharWalk final : public Behaviour {
public:
    std::vector<ObjectHandle> path;   // waypoints, in order
    float speed = 0.0f;               // world units per second, set by the scene
    float reachDistance = 0.5f;       // world units

private:
    void on_setup() override;
    void on_frame(float dt) override;

    int currentPoint = 0;
    bool is_stop = false;
};

}  // namespace nq
