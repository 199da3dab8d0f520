// The airport island's costs: building it (part of the start-up to the first frame), turning the
// whole scene into a frame each frame, and drawing its busiest views at 1280x720 on this
// machine's GL (needs a display: Xvfb under scripts/test).
#include "content/planes/plane_model.h"
#include "content/world/airport_world.h"
#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_frame_builder.h"
#include "platform/ui/ui_system.h"
#include "platform/window/sdl_window.h"
#include "hidden_gui.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace nq {
namespace {

void BM_BuildAirportWorld(benchmark::State& state) {
    const AirportConfig config = default_airport_config();
    for (auto _ : state) {
        Engine engine;
        AirportWorld world = build_airport_world(engine, config);
        benchmark::DoNotOptimize(world.trees.size());
    }
}
BENCHMARK(BM_BuildAirportWorld)->Unit(benchmark::kMillisecond);

// The island with every plane parked, seen from a camera; shared by the frame benchmarks.
struct ParkedAirport {
    Engine engine;
    AirportWorld world;
    ObjectHandle camera;

    ParkedAirport() : world(build_airport_world(engine, default_airport_config())) {
        const PlaneList& planes = builtin_planes();
        for (std::size_t i = 0; i < planes.size() && i < world.parking.size(); ++i)
            make_plane(engine, planes[i]).copy_pose_from(*world.parking[i].object);
        SceneObject& cam = engine.create("camera");
        cam.add<Camera>().fov_degrees = 55.0f;
        camera = cam.handle();
        look({-900.0f, 520.0f, -1500.0f}, {0.0f, 0.0f, 0.0f});
    }
    void look(glm::vec3 eye, glm::vec3 at) {
        camera->set_position(eye);
        camera->look_at(at);
    }
};

ParkedAirport& airport() {
    static ParkedAirport a;
    return a;
}

void BM_SceneFrameOfTheAirport(benchmark::State& state) {
    ParkedAirport& a = airport();
    UiSystem ui;
    SceneFrameBuilder builder;
    RenderFrame frame;
    for (auto _ : state) {
        builder.build(a.engine, ui, nullptr, 1, frame);
        benchmark::DoNotOptimize(frame.items.data());
    }
    state.counters["items"] = static_cast<double>(frame.items.size());
}
BENCHMARK(BM_SceneFrameOfTheAirport)->Unit(benchmark::kMicrosecond);

// range(0): quality; range(1): 0 the island from the air, 1 the runway's start, 2 the apron.
void BM_RenderAirportView(benchmark::State& state) {
    bench::HiddenGui& g = bench::hidden_gui();
    if (!g.window || !g.renderer) {
        state.SkipWithError(("no display to render on (start Xvfb and set DISPLAY): " + g.error).c_str());
        return;
    }
    ParkedAirport& a = airport();
    const glm::vec3 rs = a.world.runway_start;
    switch (state.range(1)) {
    case 0: a.look({-900.0f, 520.0f, -1500.0f}, {0.0f, 0.0f, 0.0f}); break;
    case 1: a.look(rs + glm::vec3(0.0f, 2.5f, -8.0f), rs + glm::vec3(0.0f, 2.0f, 300.0f)); break;
    default: a.look({-40.0f, 22.0f, -150.0f}, {60.0f, 0.0f, 0.0f}); break;
    }
    const int quality = static_cast<int>(state.range(0));
    g.renderer->set_quality(quality);
    UiSystem ui;
    ui.set_viewport(glm::vec2(g.window->window_size()));
    SceneFrameBuilder builder;
    RenderFrame frame;
    builder.build(a.engine, ui, nullptr, quality, frame);
    const glm::ivec2 size = g.window->drawable_size();
    for (int i = 0; i < 3; ++i) {  // uploads and first-use costs stay out of the figure
        g.renderer->render(frame, size);
        g.window->swap();
    }
    for (auto _ : state) {
        g.renderer->render(frame, size);
        g.window->swap();  // waits for the frame to finish
    }
    const RenderStats& s = g.renderer->stats();
    state.counters["draw_calls"] = s.draw_calls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderAirportView)
    ->ArgNames({"quality", "view"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({2, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace nq
