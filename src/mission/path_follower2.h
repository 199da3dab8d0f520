#pragma once
// A walker looping its route over the navigation mesh: its navigation agent finds the way to each
// waypoint, around buildings and other walkers. It does not halt when the level is won.
#include "platform/core/behaviour.h"

#include <vector>

namespace nq {

class pathFollower2 final : public Behaviour {
public:
    std::vector<ObjectHandle> path;  // waypoints, in order
    float reachDistance = 0.5f;      // world units

private:
    void on_frame(float dt) override;

    int currentPoint = 0;
};

}  // namespace nq
