#pragma once
// A robot figure walking a fixed route with its walk cycle on, stopping at the last waypoint.
// The walking speed is one value for every robot walker: the first to arrive halts them all.
#include "platform/core/behaviour.h"

#include <vector>

namespace nq {

class RobotWalk final : public Behaviour {
public:
    std::vector<ObjectHandle> path;    // waypoints, in order
    inline static float speed = 0.0f;  // world units per second: 3 once any walker is set up
    float reachDistance = 0.5f;        // world units

private:
    void on_setup() override;
    void on_frame(float dt) override;

    int currentPoint = 0;
    bool is_stop = false;
};

}  // namespace nq
