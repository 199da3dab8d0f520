#pragma once
// The scene's ground as the vehicle models take it: the engine's ground service, flat 0 without one.
#include "platform/core/ground.h"
#include "platform/vehicles/ground_query.h"

namespace nq {

inline GroundQuery scene_ground(const Engine& engine) {
    return [&engine](float x, float z) { return ground_height_at(engine, x, z); };
}

}  // namespace nq
