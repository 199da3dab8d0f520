// Rendering the game's busiest view at 1280x720 on this machine's GL (Mesa's software renderer
// under Xvfb): the frame built from the scene as the window loop builds it, drawn and swapped.
// The busiest view is found first: the main menu, the level end and every level a few seconds
// into play are each drawn at quality 1, and the slowest is then timed at every quality.
// Needs a display.
#include "driver/game_app.h"
#include "platform/core/input.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_frame_builder.h"
#include "platform/window/sdl_window.h"
#include "hidden_gui.h"
#include "session/game_p_u_i.h"
#include "session/saved_state.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace nq {
namespace {

struct View {
    std::string name;
    std::string scene;
    int mode = 0, level = 0;  // GamePlay only
};

std::vector<View> candidate_views() {
    std::vector<View> v{{"GameMenu main menu", "GameMenu"}, {"GameEnd result", "GameEnd"}};
    for (int mode : {1, 2})
        for (int level = 1; level <= 10; ++level)
            v.push_back(
                {"GamePlay mode " + std::to_string(mode) + " level " + std::to_string(level), "GamePlay", mode, level});
    return v;
}

// The game at the moment the view is taken: the menu after its loading sequence, a level 8 s into
// play with its goal confirmed and the plane started at full throttle, the level end after 3 s.
std::unique_ptr<GameApp> play_to(const View& view, int quality, glm::ivec2 window) {
    auto app = std::make_unique<GameApp>(GameConfig{});
    app->headless_app().set_quality_level(quality);
    app->ui().set_viewport(glm::vec2(window));
    saved::write(app->store(), saved::SelectMode, view.mode);
    saved::write(app->store(), saved::SelectLevel, view.level);
    saved::write(app->store(), saved::SelectIem, 3);
    app->start(view.scene);
    if (view.scene == "GamePlay") {
        for (GamePUI* ui : app->engine().find_all<GamePUI>()) {
            ui->PressOk();
            ui->pressDoor();
            ui->pressPressure();
            ui->pressStart();
        }
        app->engine().input().push_key({Key::shift, true});
        app->run_for(8.0);
    } else {
        app->run_for(view.scene == "GameMenu" ? 5.5 : 3.0);
    }
    return app;
}

struct Timed {
    double ms = 0.0;
    RenderStats stats;
};

// Builds, draws and swaps one frame of the game as it stands.
Timed draw(bench::HiddenGui& g, GameApp& app, SceneFrameBuilder& builder, RenderFrame& frame, int quality) {
    const glm::ivec2 size = g.window->window_size();
    const auto t0 = std::chrono::steady_clock::now();
    app.ui().layout(app.engine());
    g.renderer->set_quality(quality);
    builder.build(app.engine(), app.ui(), nullptr, quality, frame);
    g.renderer->render(frame, g.window->drawable_size(), size);
    g.window->swap();  // waits for the frame to finish
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(),
            g.renderer->stats()};
}

const View& busiest_view(bench::HiddenGui& g) {
    static const View chosen = [&g] {
        View best;
        double best_ms = -1.0;
        for (const View& v : candidate_views()) {
            auto app = play_to(v, 1, g.window->window_size());
            SceneFrameBuilder builder;
            RenderFrame frame;
            std::vector<double> ms;
            for (int i = 0; i < 7; ++i) ms.push_back(draw(g, *app, builder, frame, 1).ms);
            std::sort(ms.begin(), ms.end());
            if (ms[ms.size() / 2] > best_ms) {
                best_ms = ms[ms.size() / 2];
                best = v;
            }
        }
        return best;
    }();
    return chosen;
}

void BM_GameBusiestView(benchmark::State& state) {
    bench::HiddenGui& g = bench::hidden_gui();
    if (!g.window || !g.renderer) {
        state.SkipWithError(("no display to render on (start Xvfb and set DISPLAY): " + g.error).c_str());
        return;
    }
    const int quality = static_cast<int>(state.range(0));
    const View& view = busiest_view(g);
    auto app = play_to(view, quality, g.window->window_size());
    SceneFrameBuilder builder;
    RenderFrame frame;
    for (int i = 0; i < 3; ++i) draw(g, *app, builder, frame, quality);  // uploads and first-use costs stay out
    Timed last;
    for (auto _ : state) last = draw(g, *app, builder, frame, quality);
    state.SetLabel(view.name);
    state.counters["draw_calls"] = last.stats.draw_calls;
    state.counters["triangles"] = static_cast<double>(last.stats.triangles);
    state.counters["items_drawn"] = last.stats.items_drawn;
    state.counters["items_culled"] = last.stats.items_culled;
}
BENCHMARK(BM_GameBusiestView)->ArgName("quality")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace nq
