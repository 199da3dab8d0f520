#pragma once
// One line under each goal text that says plainly what to do ("Fly through the 3 rings"), in the
// game's own words beside the goal texts, which stay as they are.
#include <string>

namespace nq {

// The hint of a level, or empty for a mode or level that has no row.
std::string level_hint(int mode, int level);

}  // namespace nq
