// Frame time of the renderer at 1280x720 on this machine's GL (Mesa's software renderer under
// Xvfb): 500 objects, 300 of them one repeated mesh, with a HUD and rain. Needs a display.
#include "platform/render/renderer.h"
#include "platform/window/sdl_window.h"
#include "hidden_gui.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>
#include <string>

namespace nq {
namespace {

// distinct_meshes: give every object its own mesh copy, as a scene without sharing would.
RenderFrame busy_scene(bool distinct_meshes) {
    RenderFrame f;
    f.camera.position = {0.0f, 25.0f, 90.0f};
    f.camera.view = glm::lookAt(f.camera.position, glm::vec3(0.0f, 0.0f, -20.0f), glm::vec3(0, 1, 0));
    f.fog = {{0.75f, 0.85f, 0.95f}, 80.0f, 500.0f};

    DrawItem ground;
    ground.mesh = std::make_shared<MeshData>(make_quad(400.0f, 400.0f));
    ground.material.color = {0.45f, 0.65f, 0.35f, 1.0f};
    ground.casts_shadow = false;
    f.items.push_back(ground);

    // Trunk and crown are appended into one mesh, each part with its own placement and colour, so
    // a tree costs one draw item instead of two.
    MeshData tree;
    append(tree, make_cylinder(0.2f, 1.5f, 8), glm::translate(glm::mat4(1.0f), {0, 0.75f, 0}),
           glm::vec4(0.45f, 0.3f, 0.2f, 1));
    append(tree, make_cone(1.2f, 3.0f, 10), glm::translate(glm::mat4(1.0f), {0, 2.8f, 0}),
           glm::vec4(0.2f, 0.5f, 0.25f, 1));
    // All 300 trees point at this one object when meshes are shared. The distinct case copies the
    // same geometry for each item, so only the sharing differs between the two scenes.
    auto shared_tree = std::make_shared<const MeshData>(tree);
    for (int i = 0; i < 300; ++i) {
        DrawItem d;
        d.mesh = distinct_meshes ? std::make_shared<const MeshData>(tree) : shared_tree;
        // Rows of 30, relying on integer division for the row: item 0 stands at x -75, z 20 and
        // item 299 (column 29, row 9) at x 70, z -52.
        d.model = glm::translate(glm::mat4(1.0f), {(i % 30) * 5.0f - 75.0f, 0.0f, (i / 30) * -8.0f + 20.0f});
        f.items.push_back(d);
    }
    // 199 more from 40 shapes: buildings, tanks, vehicles, markers.
    std::shared_ptr<const MeshData> kinds[40];
    // Size cycles through 7 steps (1.0 to 3.4) and shape through 3, so the pairs repeat after 21:
    // entries 0 and 21 are equal boxes, yet separate mesh objects.
    for (int k = 0; k < 40; ++k) {
        const float s = 1.0f + static_cast<float>(k % 7) * 0.4f;
        kinds[k] = std::make_shared<const MeshData>(k % 3 == 0       ? make_box({s, s * 1.5f, s})
                                                        : k % 3 == 1 ? make_cylinder(s, s * 2.0f, 16)
                                                                     : make_sphere(s, 16, 10));
    }
    // With the ground and the 300 trees this makes 500 items. Entries 0 to 38 of the table are
    // used five times and the last one four times.
    for (int i = 0; i < 199; ++i) {
        DrawItem d;
        d.mesh = distinct_meshes ? std::make_shared<const MeshData>(*kinds[i % 40]) : kinds[i % 40];
        d.model = glm::translate(glm::mat4(1.0f), {(i % 20) * 7.0f - 70.0f, 2.0f, (i / 20) * -9.0f - 2.0f});
        d.material.color = {0.6f + (i % 4) * 0.1f, 0.6f, 0.7f - (i % 3) * 0.1f, 1.0f};
        f.items.push_back(d);
    }

    ParticleDraw rain{ParticleStyle::rain, {}};
    // The drops are scattered by modular arithmetic instead of a random generator, so every run
    // draws the same rain. Drop 1 lands at (-23, 13, 21); the pattern repeats every 600 drops.
    for (int i = 0; i < 1500; ++i)
        rain.sprites.push_back(
            {{(i * 37 % 120) - 60.0f, (i * 53 % 40) * 1.0f, (i * 71 % 100) - 50.0f}, 0.9f, {0.75f, 0.8f, 0.9f, 0.4f}});
    f.particles.push_back(rain);

    const glm::vec4 panel(0.1f, 0.14f, 0.2f, 0.8f), white(1.0f);
    f.ui.box({24, 18, 300, 56}, panel, 16);
    f.ui.text({40, 18, 280, 56}, "Coins 12 450", 28, white, UiAlign::start, UiAlign::middle, FontWeight::bold);
    f.ui.box({956, 18, 300, 56}, panel, 16);
    f.ui.text({956, 18, 300, 56}, "02:29", 30, white, UiAlign::middle, UiAlign::middle, FontWeight::bold);
    f.ui.circle({140, 590}, 90, glm::vec4(1, 1, 1, 0.2f));
    f.ui.circle({160, 575}, 38, glm::vec4(1, 1, 1, 0.7f));
    for (int i = 0; i < 3; ++i) {
        f.ui.circle({1200.0f - i * 110.0f, 640}, 44, panel);
        // The text box is the square around the circle (1200 - 44 = 1156, 640 - 44 = 596, side 2 *
        // 44), which centres the glyph on the button.
        f.ui.text({1156.0f - i * 110.0f, 596, 88, 88},
                  i == 0       ? "II"
                      : i == 1 ? ">"
                               : "^",
                  30, white, UiAlign::middle, UiAlign::middle, FontWeight::bold);
    }
    return f;
}

void run(benchmark::State& state, bool distinct) {
    bench::HiddenGui& g = bench::hidden_gui();
    if (!g.window || !g.renderer) {
        state.SkipWithError(("no display to render on (start Xvfb and set DISPLAY): " + g.error).c_str());
        return;
    }
    g.renderer->set_quality(static_cast<int>(state.range(0)));
    // Built once, ahead of the timed loop, so assembling the scene is not measured and each pass
    // renders the same mesh objects.
    const RenderFrame frame = busy_scene(distinct);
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
    state.counters["items_drawn"] = s.items_drawn;
    // A rate counter is divided by the elapsed time: 120 iterations in 2 s report 60.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderBusyView(benchmark::State& state) { run(state, false); }
void BM_RenderBusyViewWithoutSharedMeshes(benchmark::State& state) { run(state, true); }

// Wall-clock time is used because waiting in the swap, or work on other threads, would be missing
// from this thread's CPU time.
BENCHMARK(BM_RenderBusyView)->ArgName("quality")->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
// Runs at quality 1 only, to be compared with the shared-mesh figure at that same quality.
BENCHMARK(BM_RenderBusyViewWithoutSharedMeshes)
    ->ArgName("quality")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace nq
