// The flight session's cost: building the GamePlay scene, and one frame of a flight in progress.
#include "driver/game_app.h"
#include "session/game_manager.h"
#include "session/game_p_u_i.h"
#include "session/saved_state.h"

#include <benchmark/benchmark.h>

namespace nq {
namespace {

void select(GameApp& app, int mode, int level) {
    saved::write(app.store(), saved::SelectMode, mode);
    saved::write(app.store(), saved::SelectLevel, level);
    saved::write(app.store(), saved::SelectIem, 3);
}

void BM_GameplaySceneLoad(benchmark::State& state) {
    GameApp app{GameConfig{}};
    select(app, 2, 9);
    for (auto _ : state) {
        app.start("GamePlay");
        benchmark::DoNotOptimize(GameManager::Instance.get());
    }
    state.counters["objects"] = static_cast<double>(app.engine().object_count());
}
BENCHMARK(BM_GameplaySceneLoad)->Unit(benchmark::kMillisecond);

// Mode 2, level 9 in flight: the clock, the follow camera, the start-up mirrors, the UI layout.
void BM_GameplayFrameInFlight(benchmark::State& state) {
    GameApp app{GameConfig{}};
    select(app, 2, 9);
    app.start("GamePlay");
    GamePUI& ui = *app.engine().find_all<GamePUI>().front();
    ui.PressOk();
    ui.pressDoor();
    ui.pressPressure();
    ui.pressStart();
    for (auto _ : state) {
        app.step(1);
        if (app.engine().scene_name() != "GamePlay") {  // timed out: fly the level again
            state.PauseTiming();
            app.start("GamePlay");
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_GameplayFrameInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nq
