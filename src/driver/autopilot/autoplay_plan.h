#pragma once
// What the autopilot is asked to play and what came of it: "MODE:LEVEL" or "all" (every level of
// mode 1, then every level of mode 2, as many as each mode's level file holds), and one line per
// level played.
#include "platform/store/pref_store.h"
#include "session/saved_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nq {

struct LevelPick {
    int mode = 1;   // 1 or 2
    int level = 1;  // 1..saved::levels_in(mode)
    bool operator==(const LevelPick&) const = default;
};

enum class LevelResult {
    won,     // the level end showed its success panel
    lost,    // the level end showed its failure panel (crash or time-out)
    locked,  // never played: the level was not open when its turn came
};

struct LevelOutcome {
    LevelPick pick;
    LevelResult result = LevelResult::lost;
    int time_left = 0;  // whole seconds on the level clock when the level was won or lost
    int coins = 0;      // the stored "TotalCash" once the level end had paid
};

// "MODE:LEVEL won time_left=S coins=N" (or lost); a locked level reads "MODE:LEVEL locked coins=N".
std::string outcome_line(const LevelOutcome& outcome);

// nullopt for anything but "all" or MODE:LEVEL with mode 1 or 2 and a level of that mode.
std::optional<std::vector<LevelPick>> parse_autoplay(std::string_view text);

// The levels to play for `wanted` on this store: a level the store has not opened yet is reached as
// a player reaches it, by first playing the levels of its mode that open it.
std::vector<LevelPick> reachable_plan(const std::vector<LevelPick>& wanted, const PrefStore& store);

}  // namespace nq
