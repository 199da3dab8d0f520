#pragma once
// Marks an object's box and mesh colliders as ground the crew and path-finding walkers may walk
// on. Other solid static colliders standing on it (buildings, hurdles, parked vehicles) carve
// holes into the walkable surface.
#include "platform/core/component.h"

namespace nq {

class NavSurface final : public Component {};

}  // namespace nq
