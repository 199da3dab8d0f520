#pragma once
// Where this run's log goes: the log file in the user's state folder always, the terminal as
// --verbose asks (every line) or not (warnings only), and a crash report to both.
#include "log_file.h"

#include <functional>
#include <string>

namespace nq {

struct GameConfig;

// Opens this run's log file and installs the crash report. A file that cannot be had is said
// once on standard error; the run goes on with the terminal alone.
void open_program_log(bool verbose);

// The open log file, or nullptr.
LogFile* program_log();

// Routes the game's log lines: every line to the file, and to the terminal per --verbose.
void route_game_log(GameConfig& cfg, bool verbose);

}  // namespace nq
