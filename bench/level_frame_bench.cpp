// Logic + physics + navigation of one frame, for each of the twenty levels of the real GamePlay
// scene played through by the autopilot, headless (no rendering): every frame of the level is
// timed on its own (the autopilot's own reading of the screen is not), and the median and 99th
// percentile over the level's frames are reported. scripts/bench runs this on one core and names
// the busiest level. The scene load itself is timed apart (gameplay_bench).
#include "driver/autopilot/autopilot.h"
#include "driver/game_app.h"
#include "session/saved_state.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace nq {
namespace {

constexpr float dt = 1.0f / 60.0f;
constexpr long frame_limit = 60L * 60 * 10;  // ten minutes of game time: the autopilot is stuck

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void BM_LevelFrame(benchmark::State& state) {
    const LevelPick pick{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    std::vector<double> frame_ms;
    std::size_t objects = 0, bodies = 0;
    int agents = 0;
    bool won = false;
    for (auto _ : state) {
        GameApp app{GameConfig{}};
        saved::write(app.store(), saved::HighestLevelM1, 10);  // every level open: the plan is this one
        saved::write(app.store(), saved::HighestLevelM2, 10);
        app.start("GameMenu");
        Autopilot pilot(app, {pick});
        frame_ms.clear();
        double total = 0.0;
        for (long frame = 0; !pilot.finished() && frame < frame_limit; ++frame) {
            pilot.act();
            const bool in_level = app.engine().scene_name() == "GamePlay";
            const auto t0 = std::chrono::steady_clock::now();
            app.step(1, dt);
            if (!in_level) continue;
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            frame_ms.push_back(ms);
            total += ms;
            objects = std::max(objects, app.engine().object_count());
            bodies = std::max(bodies, app.physics().body_count());
            agents = std::max(agents, app.nav().agent_count());
        }
        won = pilot.all_won();
        state.SetIterationTime(total / 1000.0);
    }
    if (!won) state.SkipWithError("the autopilot did not win the level");
    state.counters["median_ms"] = percentile(frame_ms, 0.5);
    state.counters["p99_ms"] = percentile(frame_ms, 0.99);
    state.counters["max_ms"] = percentile(frame_ms, 1.0);
    state.counters["frames"] = static_cast<double>(frame_ms.size());
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["bodies"] = static_cast<double>(bodies);
    state.counters["agents"] = agents;
}
BENCHMARK(BM_LevelFrame)
    ->ArgNames({"mode", "level"})
    ->ArgsProduct({{1, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nq
