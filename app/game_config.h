#pragma once
// The game's set-up as the command line asks for it: the preference file, the trace, log lines in
// the log file and on standard error (program_log.h), and the program's build identity for recordings. Every way the program runs
// (window, headless, autopilot, monkey) starts here.
#include "options.h"

#include "driver/game_app.h"

namespace nq {

// --prefs, else the store in the user's data folder. When neither XDG_DATA_HOME nor HOME is set
// it is the current folder, and a line on standard error says so.
std::filesystem::path prefs_file(const Options& options);

GameConfig game_config(const Options& options);

}  // namespace nq
