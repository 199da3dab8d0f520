#pragma once
// What a designer tunes about each level, read from assets/levels/ when "GamePlay" is built: what
// kind of level it is, its score and goal text, the checkpoints (where, how big, in flying or
// driving order), where the planes start, and where the robot, the tanker and the pickup stand. A file or an entry that cannot be used is reported, one
// line naming the file and the field, and the game plays that part from its built-in copy of the
// shipped files. assets/levels/README.md describes the format.
#include "session/level_table.h"

#include <glm/vec3.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nq {

// A place on the island: world metres (y up), heading in degrees (0 faces +z, 90 faces +x).
struct LevelPose {
    glm::vec3 position{0.0f};
    float heading = 0.0f;
};

// A ring to fly through (radius > 0: its opening faces `heading`) or a pad to drive onto (size:
// full extents of the trigger box standing on `position`).
struct CheckpointSpec {
    glm::vec3 position{0.0f};
    float heading = 0.0f;
    float radius = 0.0f;
    glm::vec3 size{0.0f};

    bool ring() const { return radius > 0.0f; }
};

struct LevelSpec {
    LevelRow row;                             // what the session's set-up gives the level
    std::vector<CheckpointSpec> checkpoints;  // in the order the player is meant to take them
    std::optional<LevelPose> start;           // mode 2: the flying plane on the runway
    std::optional<LevelPose> vehicle;         // the robot, the tanker or the pickup (see has_vehicle_pose)
};

inline constexpr int max_checkpoints = 64;    // rings or pads of one level: each is built into the scene
inline constexpr int flight_start_slots = 4;  // mode-1 poses of the flying plane
inline constexpr int ground_start_slots = 3;  // mode-1 poses of the taxiable plane

// Levels of these kinds say where their robot, tanker or pickup stands.
constexpr bool has_vehicle_pose(LevelKind k) {
    return k == LevelKind::WalkAndCutScene || k == LevelKind::Refuelling || k == LevelKind::Cargo;
}
// Kinds whose scenery (the robot and its cut scene, the hangar's traffic, the tanker, the pickup)
// the scene holds once: mode 1 has exactly one level of each.
constexpr bool played_once(LevelKind k) {
    return k == LevelKind::WalkAndCutScene || k == LevelKind::HangarParking || k == LevelKind::Refuelling ||
        k == LevelKind::Cargo;
}

struct LevelLayouts {
    // Entry n - 1 is level n. How many levels a mode has is how many its built-in file lists; a
    // file read over these may change levels, not add or remove them.
    std::vector<LevelSpec> mode1, mode2;
    std::array<LevelPose, flight_start_slots> flight_starts;
    std::array<LevelPose, ground_start_slots> ground_starts;

    const LevelSpec& level(int mode, int level) const;
    // The first mode-1 level of a kind, by number. The reader sees to it that mode 1 holds every
    // kind whose scenery the scene builds (all but Flight); for a kind it lacks, 0.
    int first_of(LevelKind kind) const;
    const LevelSpec& first_level(LevelKind kind) const { return level(1, first_of(kind)); }
    // Where the taxiable plane starts in the first level of a kind that starts on the ground.
    const LevelPose& ground_start(LevelKind kind) const {
        return ground_starts[static_cast<std::size_t>(first_level(kind).row.start_slot)];
    }
};

// Both modes' rows, for GameManager.
LevelTable level_table(const LevelLayouts& layouts);

// Rules every level file must keep, so that what it lays out can be won.
inline constexpr float min_ring_radius = 10.0f;  // m
inline constexpr float max_ring_radius = 60.0f;
inline constexpr float min_pad_size = 1.0f;  // m, each extent
inline constexpr float max_pad_size = 120.0f;
inline constexpr float world_reach = 20000.0f;  // m from the origin, on x and z
inline constexpr float max_checkpoint_height = 2000.0f;

inline constexpr std::string_view mode1_file_name = "mode1.json";
inline constexpr std::string_view mode2_file_name = "mode2.json";

// The shipped folder, assets/levels in the source tree.
std::filesystem::path level_folder();

// The layouts as shipped, from the copy built into the game.
const LevelLayouts& builtin_level_layouts();

// Reads mode1.json and mode2.json from `folder` over the built-in layouts. Each problem adds one
// line to `errors` ("<file>: <field>: <what is wrong>"); the part it spoils keeps the built-in data:
// the whole file when it cannot be read or parsed, else the level entry or start list at fault.
LevelLayouts load_level_layouts(const std::filesystem::path& folder, std::vector<std::string>& errors);

// One file's text over `into`; `file` names it in the errors. Which mode it holds follows the name.
void read_level_file(std::string_view text, const std::string& file, LevelLayouts& into,
                     std::vector<std::string>& errors);

// The shipped files' text as built into the game, by file name; empty for an unknown name.
std::string_view builtin_level_file(std::string_view file_name);

}  // namespace nq
