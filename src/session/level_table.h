#pragma once
// The level table of both modes: what the set-up gives each level (score, checkpoint goal, goal
// text, which bars and controls it shows and where the plane starts). Levels are numbered 1..10;
// any other number has no row.
#include <optional>
#include <string_view>

namespace nq {

inline constexpr float mode1_level_time = 150.0f;   // seconds on the level clock
inline constexpr float mode2_level_time = 160.0f;

// Where the set-up puts the level's plane before the first frame.
enum class StartPlacement {
    none,     // the level's vehicles stand where the scene has them
    flight,   // the flying plane and its camera, from a flight pose slot
    ground,   // the taxiable plane and its camera, from a ground pose slot
};

struct Mode1Level {
    int score;                         // LevelScore
    std::optional<int> checkpoints;    // levelCheckPoint = TotalCheckPoints; none: left as the last session set them
    bool flag_bar;                     // the checkpoint bar is shown
    bool altitude_bar;                 // the altitude bar is shown
    StartPlacement placement;
    int slot;                          // pose slot of the placement
    bool flight_controls;              // flight joystick and throttle bar
    bool airborne_start;               // the throttle bar set to 1 and the cockpit camera shown (approach levels)
    bool robot;                        // the robot, its camera and its buttons are shown
    std::string_view goal;
};

struct Mode2Level {
    int score;
    int checkpoints;
    std::string_view goal;
};

// The row of a level, or nullptr for a level number outside 1..10.
const Mode1Level* mode1_level(int level);
const Mode2Level* mode2_level(int level);

}  // namespace nq
