// Per-frame cost of the cloud field: one frame of the game's engine and systems (UI, physics,
// navigation) over a scene holding only the field, at the spacing the GamePlay scene uses over its
// area, then with about 4 and 16 times as many clouds. Every cloud is a child of the generator,
// so the cost must not grow with the count.
#include "driver/game_app.h"
#include "content/mission_objects.h"

#include <benchmark/benchmark.h>

namespace nq {
namespace {

// Argument: the spacing divisor (1: the game's own density of 160 world units).
void BM_CloudFieldFrame(benchmark::State& state) {
    GameApp app{GameConfig{}};
    Engine& engine = app.engine();
    const float divisor = static_cast<float>(state.range(0));
    constexpr int scene = 90;  // a scene of its own beside the game's three
    engine.register_scene(scene, "Clouds", [divisor](Engine& e) {
        CloudFieldSettings s;
        s.start = {-2600.0f, 0.0f, -2600.0f};
        s.end = {2600.0f, 0.0f, 5200.0f};
        s.density = 160.0f / divisor;
        make_cloud_field(e, s);
    });
    engine.load_scene_now(scene);
    const std::size_t clouds = engine.object_count();
    for (auto _ : state) engine.frame(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(clouds);
}
BENCHMARK(BM_CloudFieldFrame)->ArgName("denser")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nq
