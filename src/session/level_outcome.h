#pragma once
// Why a level was lost, kept for the session's whole run like the other session flags: the
// mission objects and the level clock record it, the level end explains it, the trace names it.
#include <string_view>

namespace nq {

class Engine;

enum class FailReason {
    none,       // not lost, or lost before anything said why
    time_out,   // the level clock ran out
    sea,        // the aircraft or vehicle went into the water
    crash,      // it hit an obstacle: a parked plane, a building
};

// The reason as one word, as the trace prints it ("time_out", "sea", "crash"); empty for none.
std::string_view fail_word(FailReason why);

namespace session {

// A fresh level: nothing lost, nothing reported.
void start_level();
// The first reason of a running level holds: a crash is not turned into a time-out by the clock
// that runs out while the wreck burns.
void record_failure(FailReason why);
// Called as the session asks for the level end: a level that is not won is traced once, with
// its reason ("fail sea").
void report_level_end(Engine& engine);

}  // namespace session
}  // namespace nq
