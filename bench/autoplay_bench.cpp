// Headless play of whole levels by the autopilot, from the menu to the level end, at 60 frames a
// second of game time: how many times faster than real time the game runs, and what the autopilot's
// own look at the screen costs in a frame of flight.
#include "driver/autopilot/autoplay_run.h"
#include "session/saved_state.h"

#include <benchmark/benchmark.h>

namespace nq {
namespace {

// One level, menu to result; "game_s" is the game time it took, "x_real_time" the speed-up.
void BM_AutoplayWholeLevel(benchmark::State& state) {
    const LevelPick pick{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    double game_seconds = 0.0;
    bool won = true;
    for (auto _ : state) {
        GameApp game{GameConfig{}};
        saved::write(game.store(), pick.mode == 1 ? saved::HighestLevelM1 : saved::HighestLevelM2, pick.level - 1);
        game.start("GameMenu");
        const AutoplayReport report = run_autoplay_headless(game, {pick}, {});
        won = won && report.all_won;
        game_seconds += game.engine().time();
    }
    state.counters["game_s"] = game_seconds / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
    if (!won) state.SkipWithError("the level was not won");
}
BENCHMARK(BM_AutoplayWholeLevel)->Args({2, 9})->Args({1, 7})->Unit(benchmark::kMillisecond)->UseRealTime();

// The autopilot's part of a frame in flight: reading the screen and the plane, steering.
void BM_AutopilotActInFlight(benchmark::State& state) {
    GameApp game{GameConfig{}};
    saved::write(game.store(), saved::HighestLevelM2, 8);
    game.start("GameMenu");
    Autopilot pilot(game, {{2, 9}});
    // Into the air: 60 s of game time reaches the second ring.
    while (game.engine().time() < 60.0 && !pilot.finished()) {
        pilot.act();
        game.step(1);
    }
    for (auto _ : state) {
        pilot.act();
        game.engine().input().clear();
    }
}
BENCHMARK(BM_AutopilotActInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nq
