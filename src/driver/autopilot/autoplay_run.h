#pragma once
// Runs the autopilot over a game: headless at fixed 1/60 s frames as fast as the machine goes, or
// one frame at a time from a window's loop.
#include "driver/autopilot/autopilot.h"

#include <functional>
#include <string>

namespace nq {

// How fast one level ran: the game seconds from its load to its level end, and the working
// (wall-clock) seconds the program took for them, the autopilot's own work included.
struct LevelPace {
    int mode = 0, level = 0;
    double game_seconds = 0.0;
    double wall_seconds = 0.0;
};

struct AutoplayReport {
    std::vector<LevelOutcome> outcomes;
    std::vector<LevelPace> paces;  // each level played, in order
    bool all_won = false;          // every level of the plan played and won
    std::string failure;           // why the run stopped short, or empty
};

// Plays `plan` (made reachable on the game's store) from the game's first scene; `print` gets each
// level's line as soon as it is known, and the reason if the run stops short. `frame_limit` > 0 stops
// it after that many frames. `plane` is the plane it picks in the hangar (Autopilot::plane).
AutoplayReport run_autoplay_headless(GameApp& game, const std::vector<LevelPick>& plan,
                                     const std::function<void(const std::string&)>& print, long frame_limit = 0,
                                     int plane = 0);

// "MODE:LEVEL GAME_S WALL_S" a line, after a "#" line naming the columns.
std::string pace_lines(const std::vector<LevelPace>& paces);

}  // namespace nq
