#pragma once
// What every kind of run (window, headless, autopilot, monkey) takes from the command line to
// assemble the game.
#include "options.h"

#include "content/game_app.h"

namespace nq {

// The store's file, the trace, the log on standard error and the build's id.
GameConfig game_config(const Options& o);

}  // namespace nq
