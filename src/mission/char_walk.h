#pragma once
// A ground-crew figure walking its route in an endless loop, facing where it goes.
#include "mission/crew_walker.h"

namespace nq {

class CharWalk final : public CrewWalker {
public:
    CharWalk() : CrewWalker(true, waypoints::AtEnd::loop) {}
};

}  // namespace nq
