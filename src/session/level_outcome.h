#pragma once
// Why a level was lost, kept for the session's whole run like the other session flags: the
// mission objects and the level clock record it, the level end explains it, the trace names it.
#include <string_view>

namespace nq {

class Engine;

enum class FailReason {
    none,      // not lost, or lost before anything said why
    time_out,  // the level clock ran out
    sea,       // the aircraft or vehicle went into the water
    crash,     // it hit an obstacle: a parked plane, a building
};

// What the player had in hand when the level was lost.
enum class PlayerDoing {
    unknown,    // nothing in hand yet: the goal text, a cut scene
    walking,    // the robot pilot
    taxiing,    // a plane on the ground, steered to a pad
    driving,    // the tanker or the pickup
    on_runway,  // a plane that should fly, still on its wheels
    flying,     // a plane in the air
};

// Where a running level stands, as the gameplay scene last saw it: what is in hand and the goal
// to take next. The level end names what was left and gives the tip that fits.
struct LevelStanding {
    PlayerDoing doing = PlayerDoing::unknown;
    int next_goal = 0;    // 1-based number of the goal to take next; 0 when none is known
    int goals = 0;        // goals of the level, taken or not
    bool rings = false;   // the goals are rings flown through, not pads driven onto
    int takeoff_kmh = 0;  // the speed the plane in hand lifts off at; 0 when no plane is in hand
};

// The reason as one word, as the trace prints it ("time_out", "sea", "crash"); empty for none.
std::string_view fail_word(FailReason why);

namespace session {

// A fresh level: nothing lost, nothing reported.
void start_level();
// The first reason of a running level holds: a crash is not turned into a time-out by the clock
// that runs out while the wreck burns.
void record_failure(FailReason why);
// The standing of the running level; it stands still from the moment the level is lost or won, so
// the level end reads it as it was at the crash or the time-out.
void note_standing(const LevelStanding& now);
const LevelStanding& standing();
// Called as the session asks for the level end: a level that is not won is traced once, with
// its reason ("fail sea").
void report_level_end(Engine& engine);

}  // namespace session
}  // namespace nq
