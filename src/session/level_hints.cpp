/*
 * Builds the one-line hint for a level from its mode and number, taking checkpoint counts from the
 * level tables so text and level agree. An unknown mode or level gives an empty string.
 */
#include "session/level_hints.h"

#include "session/level_table.h"

#include <array>
#include <string_view>

namespace nq {

namespace {

std::string rings(int count) { return "Fly through the " + std::to_string(count) + " rings"; }

// Mode 1, by level; "%" is the level's checkpoint count.
constexpr std::array<std::string_view, 10> mode1_hints{{
    "Walk to the green pad",
    "Fly through the % rings",
    "Fly through the % rings down to the runway",
    "Taxi over the % marked pads to the bay",
    "Taxi into the hangar",
    "Drive the tanker to the plane",
    "Drive the pickup over the % marked pads",
    "Fly through the % rings",
    "Fly through the % rings down to the runway",
    "Taxi over the % marked pads to the bay",
}};

}  // namespace

std::string level_hint(int mode, int level) {
    if (mode == 2) {
        const Mode2Level* row = mode2_level(level);
        return row ? rings(row->checkpoints) : std::string();
    }
    const Mode1Level* row = mode1_level(level);
    if (mode != 1 || !row) return {};
    // Relies on mode1_level finding rows only for levels 1 to 10, the entries held here.
    std::string hint(mode1_hints[static_cast<std::size_t>(level - 1)]);
    // With 6 checkpoints, "the % rings" becomes "the 6 rings"; a row without a count reads as 1.
    if (const auto at = hint.find('%'); at != std::string::npos)
        hint.replace(at, 1, std::to_string(row->checkpoints.value_or(1)));
    return hint;
}

}  // namespace nq
