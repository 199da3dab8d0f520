#pragma once
// The level table of both modes: what the set-up gives each level (kind, score, checkpoint goal,
// goal text, bars, start slot). The rows are data, read from the level files by the scene and
// handed to GameManager; the session only looks them up. Levels are numbered 1..saved::levels_in(mode);
// any other number has no row.
#include "session/saved_state.h"

#include <optional>
#include <string>
#include <vector>

namespace nq {

inline constexpr float mode1_level_time = 150.0f;  // seconds on the level clock
inline constexpr float mode2_level_time = 160.0f;

// What the player does in a level of mode 1. It decides what the set-up places and shows, what the
// first frame and the start-up sequence hand over, and how the level ends. Every mode-2 level is a
// flight through rings and has no kind.
enum class LevelKind {
    WalkAndCutScene,  // the robot walks to the plane, a cut scene boards it, then the plane taxis to its pad
    Flight,           // take off from the runway and fly the rings; the plane flies away at the last one
    Landing,          // fly the approach from the air; the landing cut scene follows the last ring
    Parking,          // after the landing roll-out, taxi over the pads to the parking stand
    HangarParking,    // taxi off the apron into the hangar; the first pad ends the level
    Refuelling,       // drive the fuel tanker to the plane's wing; the first pad ends the level
    Cargo,            // drive the pickup over the cargo pads to the plane's door
};

// The flying plane starts at a flight pose slot and the flight controls are shown.
constexpr bool starts_in_flight(LevelKind k) { return k == LevelKind::Flight || k == LevelKind::Landing; }
// The taxiable plane starts at a ground pose slot.
constexpr bool starts_on_ground(LevelKind k) {
    return k == LevelKind::WalkAndCutScene || k == LevelKind::Parking || k == LevelKind::HangarParking;
}
// The level is won by taking a number of checkpoints, counted on the checkpoint bar; the other
// kinds end at the first pad taken and leave the counts as the last session set them.
constexpr bool counts_checkpoints(LevelKind k) {
    return k == LevelKind::Flight || k == LevelKind::Landing || k == LevelKind::Parking || k == LevelKind::Cargo;
}
// Confirming the goal opens the cockpit panel with its start-up buttons at once; the other kinds
// reach them later (after the cut scene, in the plane panel) or use none.
constexpr bool uses_cockpit(LevelKind k) {
    return k == LevelKind::Flight || k == LevelKind::Landing || k == LevelKind::HangarParking;
}
// On the approach: the throttle stands at full and the cockpit camera is shown until the start-up.
constexpr bool starts_airborne(LevelKind k) { return k == LevelKind::Landing; }

struct LevelRow {
    LevelKind kind = LevelKind::Flight;  // mode 2: always Flight
    int score = 0;                       // LevelScore
    std::optional<int> checkpoints;      // levelCheckPoint = TotalCheckPoints; none: left as they were
    std::string goal;                    // the typed goal text
    std::string hint;                    // what to do, in plain words, shown under the goal once typed
    bool altitude_bar = false;           // mode 1: the altitude bar is shown (mode 2 always shows it)
    int start_slot = 0;                  // mode 1: the pose slot of a flight or ground start
};

struct LevelTable {
    std::vector<LevelRow> mode1, mode2;  // entry n - 1 is level n

    // The row of a level, or nullptr for a mode or level number the table does not hold.
    const LevelRow* row(int mode, int level) const;
    // The kind of a mode-1 level; nullopt in mode 2 and for a level with no row.
    std::optional<LevelKind> kind(int mode, int level) const;
};

}  // namespace nq
