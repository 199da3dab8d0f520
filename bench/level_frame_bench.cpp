// Logic + physics + navigation of one frame, for each of the twenty levels played through the
// real GamePlay scene headless (no rendering): every frame of the level is timed on its own, and
// the median and 99th percentile over the level's frames are reported. scripts/bench runs this on
// one core and names the busiest level. The scene load itself is timed apart (gameplay_bench).
#include "content/game_app.h"
#include "platform/core/input.h"
#include "session/game_manager.h"
#include "session/game_p_u_i.h"
#include "session/saved_state.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace nq {
namespace {

constexpr double level_seconds = 160.0;   // the longest level clock: a level is over by then
constexpr float dt = 1.0f / 60.0f;

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Plays a level the way a player in a hurry would: the goal confirmed, the cockpit started and
// full throttle, so the plane rolls, lifts off and flies on while the level's traffic runs.
void BM_LevelFrame(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    std::vector<double> frame_ms;
    std::size_t objects = 0, bodies = 0;
    int agents = 0;
    for (auto _ : state) {
        GameApp app{GameConfig{}};
        saved::write(app.store(), saved::SelectMode, mode);
        saved::write(app.store(), saved::SelectLevel, level);
        saved::write(app.store(), saved::SelectIem, 3);
        app.start("GamePlay");
        for (GamePUI* ui : app.engine().find_all<GamePUI>()) {
            ui->PressOk();
            ui->pressDoor();
            ui->pressPressure();
            ui->pressStart();
        }
        app.engine().input().push_key({Key::shift, true});
        frame_ms.clear();
        frame_ms.reserve(static_cast<std::size_t>(level_seconds * 60.0) + 1);
        double total = 0.0;
        while (app.engine().scene_name() == "GamePlay" && app.engine().time() < level_seconds) {
            const auto t0 = std::chrono::steady_clock::now();
            app.step(1, dt);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            frame_ms.push_back(ms);
            total += ms;
            objects = std::max(objects, app.engine().object_count());
            bodies = std::max(bodies, app.physics().body_count());
            agents = std::max(agents, app.nav().agent_count());
        }
        state.SetIterationTime(total / 1000.0);
    }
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
