/*
 * Plays a plan of levels without a window and measures how fast each one ran. The loop alternates
 * the pilot's act, which sets the input, with one game step, which consumes it, until the pilot
 * finishes, the engine asks to quit or the frame limit is reached. Outcomes reach the caller's
 * print through the pilot's callback during the run, while the paces are gathered here from the
 * scene after each step.
 */
#include "driver/autopilot/autoplay_run.h"

#include "driver/replay/session_record.h"
#include "session/saved_state.h"

#include <chrono>
#include <cstdio>

namespace nq {

AutoplayReport run_autoplay_headless(GameApp& game, const std::vector<LevelPick>& plan,
                                     const std::function<void(const std::string&)>& print, long frame_limit,
                                     int plane) {
    // The store is read once, before play: with no level of mode 1 completed, a plan of 1:3
    // becomes 1:1, 1:2, 1:3.
    Autopilot pilot(game, reachable_plan(plan, game.store()));
    pilot.plane = plane;
    pilot.on_outcome = [&](const LevelOutcome& o) {
        if (print) print(outcome_line(o));
    };
    AutoplayReport report;
    // A frame belongs to a level when it ends in the flight scene: the level's load is counted,
    // the level end's is not.
    const int flight = static_cast<int>(saved::SceneId::GamePlay);
    bool in_level = false;
    for (long frame = 0; !pilot.finished() && !game.engine().quit_requested(); ++frame) {
        // Zero or less means no limit; a limit of 600 steps frames 0 to 599.
        if (frame_limit > 0 && frame >= frame_limit) break;
        const auto t0 = std::chrono::steady_clock::now();
        const double game0 = game.engine().time();
        pilot.act();
        game.step(1);
        const bool now_in_level = game.engine().scene() == flight;
        if (now_in_level) {
            // Entering flight adds the entry that back() below relies on; later frames add to it.
            if (!in_level) {
                const LevelMark mark = level_in_progress(game);
                report.paces.push_back({mark.mode, mark.level, 0.0, 0.0});
            }
            LevelPace& pace = report.paces.back();
            pace.game_seconds += game.engine().time() - game0;
            pace.wall_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        in_level = now_in_level;
    }
    report.outcomes = pilot.outcomes();
    report.all_won = pilot.all_won();
    report.failure = pilot.failure();
    // Reached on a quit or the frame limit, where the pilot has no failure of its own to give.
    if (!pilot.finished() && report.failure.empty()) report.failure = "stopped before the last level was played";
    if (!report.failure.empty() && print) print("autoplay stopped: " + report.failure);
    return report;
}

std::string pace_lines(const std::vector<LevelPace>& paces) {
    std::string out = "# level game_s wall_s\n";
    char line[96];
    for (const LevelPace& p : paces) {
        std::snprintf(line, sizeof line, "%d:%d %.3f %.6f\n", p.mode, p.level, p.game_seconds, p.wall_seconds);
        out += line;
    }
    return out;
}

}  // namespace nq
