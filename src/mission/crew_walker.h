#pragma once
// A ground-crew figure walking its route at its own speed. The crew's two kinds differ only in
// their rule for the route's end (and whether they face where they go): CharLoad carries a load
// once and vanishes at the last waypoint, CharWalk walks its route in an endless loop.
#include "mission/waypoint_path.h"
#include "platform/core/behaviour.h"

#include <vector>

namespace nq {

class CrewWalker : public Behaviour {
public:
    std::vector<ObjectHandle> path;  // waypoints, in order
    float speed = 0.0f;              // world units per second, set by the scene
    float reachDistance = 0.5f;      // world units

protected:
    CrewWalker(bool face, waypoints::AtEnd at_end) : face_(face), at_end_(at_end) {}

private:
    void on_setup() override { is_stop = false; }
    void on_frame(float dt) override {
        waypoints::follow_straight(object(), {path, currentPoint, reachDistance, face_, at_end_, &is_stop, &speed},
                                   speed, dt);
    }

    int currentPoint = 0;
    bool is_stop = false;
    bool face_;
    waypoints::AtEnd at_end_;
};

}  // namespace nq
