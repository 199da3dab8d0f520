#pragma once
// Height of the solid ground under a point, for the flight controllers' altitude readout, the
// follow cameras and the ground vehicles. The physics backend provides it by ray casts; without
// one the ground is flat at height 0.
#include "platform/core/engine.h"

namespace nq {

class GroundService : public EngineSystem {
public:
    // World height of the ground at (x, z); solid hurdles count only if `include_obstacles`.
    virtual float ground_height(float x, float z, bool include_obstacles = false) const = 0;
};

inline float ground_height_at(const Engine& engine, float x, float z) {
    if (auto* g = engine.find_system<GroundService>()) return g->ground_height(x, z);
    return 0.0f;
}

}  // namespace nq
