// "Watch replay" after a long session: the twenty levels of both modes played in one run by the
// autopilot, then the last one opened for watching. The figure is the time from the press to the
// level's first frame ready to be shown (the sandbox made and the whole session before the level
// played headless); the level end spreads it over its frames, a share of each.
#include "driver/autopilot/autoplay_run.h"
#include "driver/replay/level_playback.h"

#include <benchmark/benchmark.h>

namespace nq {
namespace {

void BM_WatchLastOfTwentyLevels(benchmark::State& state) {
    GameConfig cfg;
    cfg.build = "bench";
    GameApp game(cfg);
    game.start("GameMenu");
    const AutoplayReport report = run_autoplay_headless(game, *parse_autoplay("all"), {});
    if (!report.all_won) {
        state.SkipWithError("the autopilot did not win the twenty levels");
        return;
    }
    double frames = 0.0;
    for (auto _ : state) {
        std::string why;
        auto playback = game.open_level_playback(why);
        if (!playback) {
            state.SkipWithError(("no playback: " + why).c_str());
            return;
        }
        while (!playback->catch_up(1.0)) {}
        frames += static_cast<double>(playback->game().engine().frame_count());
        state.PauseTiming();
        playback.reset();
        state.ResumeTiming();
    }
    state.counters["frames_before_level"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WatchLastOfTwentyLevels)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace nq
