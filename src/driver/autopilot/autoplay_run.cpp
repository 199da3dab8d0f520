#include "driver/autopilot/autoplay_run.h"

namespace nq {

AutoplayReport run_autoplay_headless(GameApp& game, const std::vector<LevelPick>& plan,
                                     const std::function<void(const std::string&)>& print, long frame_limit,
                                     int plane) {
    Autopilot pilot(game, reachable_plan(plan, game.store()));
    pilot.plane = plane;
    pilot.on_outcome = [&](const LevelOutcome& o) {
        if (print) print(outcome_line(o));
    };
    for (long frame = 0; !pilot.finished() && !game.engine().quit_requested(); ++frame) {
        if (frame_limit > 0 && frame >= frame_limit) break;
        pilot.act();
        game.step(1);
    }
    AutoplayReport report;
    report.outcomes = pilot.outcomes();
    report.all_won = pilot.all_won();
    report.failure = pilot.failure();
    if (!pilot.finished() && report.failure.empty()) report.failure = "stopped before the last level was played";
    if (!report.failure.empty() && print) print("autoplay stopped: " + report.failure);
    return report;
}

}  // namespace nq
