// Heap allocations of one frame in steady play: each level of the real GamePlay scene is started,
// its first 20 s played (the level laid out, the plane started and climbing at full throttle),
// then the allocations of the next 10 s of frames are counted; then the same for building what a
// window draws. The game's own allocations go
// through operator new, counted here; Bullet's and SQLite's go through malloc and are not seen.
#include "ads_overlay.h"
#include "driver/game_app.h"
#include "platform/core/input.h"
#include "platform/render/scene_frame_builder.h"
#include "session/game_p_u_i.h"
#include "session/saved_state.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// g++ takes the replaced operator new for the library one and warns that free() does not match it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace nq {
namespace {

constexpr float dt = 1.0f / 60.0f;
constexpr int warm_frames = 20 * 60;
constexpr int counted_frames = 10 * 60;

// As the program runs the game: its log lines go to a sink (the program's is standard error).
GameConfig as_the_program_runs() {
    GameConfig config;
    config.log_out = [](const std::string&) {};
    return config;
}

// The level with plane 3 selected, its goal confirmed, the plane started up and the throttle held open.
void start_flying(GameApp& app, int mode, int level) {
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
}

void BM_FrameAllocations(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    long counted = 0;
    int frames = 0;
    for (auto _ : state) {
        GameApp app{as_the_program_runs()};
        start_flying(app, mode, level);
        app.step(warm_frames, dt);
        const long before = allocations.load();
        for (frames = 0; frames < counted_frames && app.engine().scene_name() == "GamePlay"; ++frames) app.step(1, dt);
        counted = allocations.load() - before;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(counted) / frames : 0.0;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_FrameAllocations)
    ->ArgNames({"mode", "level"})
    ->ArgsProduct({{1, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same for what a window adds to each frame before GL: the UI laid out for the screen and
// the scene turned into a RenderFrame (kept from frame to frame, as the window loop keeps it).
void BM_FrameBuildAllocations(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    long counted = 0;
    int frames = 0;
    for (auto _ : state) {
        GameApp app{as_the_program_runs()};
        app.ui().set_viewport({1280.0f, 720.0f});
        start_flying(app, mode, level);
        SceneFrameBuilder builder;
        RenderFrame frame;
        const AdsOverlay ads(app.ads().service());
        for (int i = 0; i < warm_frames; ++i) {
            app.step(1, dt);
            app.ui().layout(app.engine());
            builder.build(app.engine(), app.ui(), &ads, 1, frame);
        }
        for (frames = 0; frames < counted_frames && app.engine().scene_name() == "GamePlay"; ++frames) {
            app.step(1, dt);
            const long before = allocations.load();
            app.ui().layout(app.engine());
            builder.build(app.engine(), app.ui(), &ads, 1, frame);
            counted += allocations.load() - before;
        }
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(counted) / frames : 0.0;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_FrameBuildAllocations)
    ->ArgNames({"mode", "level"})
    ->Args({1, 1})
    ->Args({2, 9})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nq
