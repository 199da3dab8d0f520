// A level resumed after the game was killed: from the launch (the store opened, the record read,
// the menu started) to the level handed back, for a level killed 149 s into its 150 s clock. The
// menu's loading screen runs headless here, at the machine's pace; "catch_up_ms" is the part
// spent playing the record back.
#include "driver/autopilot/ui_driver.h"
#include "driver/replay/level_resume.h"
#include "session/saved_state.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace nq {
namespace {

namespace fs = std::filesystem;

// A store and the record of a level of mode 1 played 149 s and killed, in `folder`.
void make_killed_level(const fs::path& folder) {
    GameConfig cfg;
    cfg.prefs_file = folder / "p.db";
    cfg.build = "bench";
    GameApp game(cfg);
    saved::write(game.store(), saved::SelectMode, 1);
    saved::write(game.store(), saved::SelectLevel, 3);
    std::string error;
    game.keep_level_record(level_record_path(cfg.prefs_file), error);
    game.start("GamePlay");
    while (game.engine().time() < 149.0) game.step(1);
    game.discard();
}

void BM_ResumeKilledLevel(benchmark::State& state) {
    const fs::path base = fs::temp_directory_path() / ("nq-resume-bench-" + std::to_string(::getpid()));
    const fs::path kept = base / "kept", live = base / "live";
    fs::create_directories(kept);
    make_killed_level(kept);
    double catch_up = 0.0;
    bool handed_back = true;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(live);
        fs::copy(kept, live);
        state.ResumeTiming();
        GameConfig cfg;
        cfg.prefs_file = live / "p.db";
        cfg.build = "bench";
        auto game = std::make_unique<GameApp>(cfg);
        LevelResume resume(*game, cfg);
        std::string error;
        game->keep_level_record(level_record_path(cfg.prefs_file), error);
        game->start("GameMenu");
        bool taken = false;
        for (int frame = 0; frame < 1200 && !taken; ++frame) {
            UiDriver(game->engine(), game->ui(), game->ads().service()).tap("ContinueLevel");
            game->step(1);
            if (auto next = resume.after_frame(*game)) {
                game = std::move(next);
                taken = true;
            }
        }
        handed_back = handed_back && taken && game->engine().time() >= 149.0 && game->engine().time_scale() == 0.0f;
        catch_up += resume.last_catch_up_seconds();
        state.PauseTiming();
        game->discard();
        game.reset();
        state.ResumeTiming();
    }
    fs::remove_all(base);
    state.counters["catch_up_ms"] = 1000.0 * catch_up / static_cast<double>(state.iterations());
    if (!handed_back) state.SkipWithError("the level was not handed back at 149 s, paused");
}
BENCHMARK(BM_ResumeKilledLevel)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace nq
