// The menu scene: building it (part of the start-up budget, start to first frame) and one frame
// of it headless with the main menu up and the turntable turning.
#include "driver/game_app.h"
#include "menu/main_menu_manager.h"
#include "platform/render/scene_frame_builder.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BuildGameMenu(benchmark::State& state) {
    nq::GameApp game({});
    for (auto _ : state) {
        nq::MainMenuManager::reset_for_new_run();
        game.start("GameMenu");
    }
    state.counters["objects"] = static_cast<double>(game.engine().object_count());
}
BENCHMARK(BM_BuildGameMenu)->Unit(benchmark::kMillisecond);

void BM_MainMenuFrame(benchmark::State& state) {
    nq::MainMenuManager::reset_for_new_run();
    nq::GameApp game({});
    game.start("GameMenu");
    game.run_for(6.0);
    for (auto _ : state) game.step(1);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

// What the renderer is handed each frame: the draw items and the UI of the main menu.
void BM_MainMenuFrameBuild(benchmark::State& state) {
    nq::MainMenuManager::reset_for_new_run();
    nq::GameApp game({});
    game.start("GameMenu");
    game.run_for(6.0);
    nq::SceneFrameBuilder builder;
    nq::RenderFrame frame;
    for (auto _ : state) {
        game.ui().layout(game.engine());
        builder.build(game.engine(), game.ui(), nullptr, 1, frame);
        benchmark::DoNotOptimize(frame.items.data());
    }
    state.counters["items"] = static_cast<double>(frame.items.size());
    state.counters["ui_commands"] = static_cast<double>(frame.ui.commands().size());
}
BENCHMARK(BM_MainMenuFrameBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
