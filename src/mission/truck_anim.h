#pragma once
// A service truck driving a fixed route (up to a parked aircraft, or away), its wheels turning,
// stopping for good at the last waypoint.
#include "platform/core/behaviour.h"

#include <vector>

namespace nq {

class TruckAnim final : public Behaviour {
public:
    bool isChk = false;  // wheel spin direction
    std::vector<ObjectHandle> wheels;
    std::vector<ObjectHandle> path;  // waypoints, in order
    float speed = 10.0f;             // world units per second
    float reachDistance = 0.5f;      // world units

private:
    void on_frame(float dt) override;

    int currentPoint = 0;
    bool is_stop = false;
};

}  // namespace nq
