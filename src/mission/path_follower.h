#pragma once
// Airport traffic looping its route at one speed shared by every follower; once the level is won
// they all halt where they are.
#include "platform/core/behaviour.h"

#include <vector>

namespace nq {

class pathFollower final : public Behaviour {
public:
    std::vector<ObjectHandle> path;    // waypoints, in order
    inline static float speed = 0.0f;  // world units per second: 5 once any follower is set up
    float reachDistance = 0.5f;        // world units

private:
    void on_setup() override;
    void on_frame(float dt) override;

    int currentPoint = 0;
};

}  // namespace nq
