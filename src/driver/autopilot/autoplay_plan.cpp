#include "driver/autopilot/autoplay_plan.h"

#include "session/saved_state.h"

#include <algorithm>
#include <charconv>

namespace nq {

std::string outcome_line(const LevelOutcome& o) {
    std::string line = std::to_string(o.pick.mode) + ":" + std::to_string(o.pick.level) + " ";
    switch (o.result) {
    case LevelResult::won: line += "won time_left=" + std::to_string(o.time_left); break;
    case LevelResult::lost: line += "lost time_left=" + std::to_string(o.time_left); break;
    case LevelResult::locked: line += "locked"; break;
    }
    return line + " coins=" + std::to_string(o.coins);
}

namespace {

std::optional<int> whole(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::vector<LevelPick>> parse_autoplay(std::string_view text) {
    std::vector<LevelPick> plan;
    if (text == "all") {
        for (int mode = 1; mode <= 2; ++mode)
            for (int level = 1; level <= saved::levels_in(mode); ++level) plan.push_back({mode, level});
        return plan;
    }
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto mode = whole(text.substr(0, colon));
    const auto level = whole(text.substr(colon + 1));
    if (!mode || !level || (*mode != 1 && *mode != 2) || *level < 1 || *level > saved::levels_in(*mode))
        return std::nullopt;
    plan.push_back({*mode, *level});
    return plan;
}

std::vector<LevelPick> reachable_plan(const std::vector<LevelPick>& wanted, const PrefStore& store) {
    // The level panel opens level 1 and every level up to one past the mode's highest completed one.
    int open[3] = {0, 0, 0};
    for (int mode = 1; mode <= 2; ++mode) {
        const int highest = saved::read(store, mode == 1 ? saved::HighestLevelM1 : saved::HighestLevelM2);
        // Clamped before the + 1: a damaged store can hold any number, the largest int included.
        open[mode] = std::clamp(highest, 0, saved::levels_in(mode) - 1) + 1;
    }
    std::vector<LevelPick> plan;
    for (const LevelPick& pick : wanted) {
        for (int level = open[pick.mode]; level < pick.level; ++level) {
            const LevelPick before{pick.mode, level};
            if (std::find(plan.begin(), plan.end(), before) == plan.end()) plan.push_back(before);
        }
        plan.push_back(pick);
        // Winning it opens the next one, as far as the plan is concerned; a loss is found at the panel.
        open[pick.mode] = std::max(open[pick.mode], std::min(pick.level + 1, saved::levels_in(pick.mode)));
    }
    return plan;
}

}  // namespace nq
