#pragma once
// A ground-crew figure carrying a load along a route once; it vanishes at the last waypoint.
#include "mission/crew_walker.h"

namespace nq {

class CharLoad final : public CrewWalker {
public:
    CharLoad() : CrewWalker(false, waypoints::AtEnd::vanish) {}
};

}  // namespace nq
