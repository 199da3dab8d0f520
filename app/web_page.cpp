#include "web_page.h"

#if defined(__EMSCRIPTEN__)
#include "driver/autopilot/ui_driver.h"
#include "driver/game_app.h"
#include "platform/vehicles/flight_controller.h"
#include "platform/vehicles/robot_mover.h"
#include "session/saved_state.h"

#include <emscripten.h>

#include <string>

#include <cstdio>
#include <cstdlib>
#include <memory>
#endif

namespace nq {

#if defined(__EMSCRIPTEN__)
namespace {

GameApp* probed = nullptr;  // the game of the last frame

constexpr double kSyncEverySeconds = 2.0;  // how stale the copy in IndexedDB may grow mid-level

void browser_frame(void* arg) {
    auto* loop = static_cast<FrameLoop*>(arg);
    bool more = false;
    try {
        more = loop->next();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quendral: %s\n", e.what());
    }
    if (more) return;
    const int status = loop->status();
    probed = nullptr;  // the game goes with its loop
    emscripten_cancel_main_loop();
    delete loop;
    // The page shows why the game ended (a second tab on the save is refused this way).
    EM_ASM(
        {
            if (Module.nqEnded) Module.nqEnded($0);
        },
        status);
}

}  // namespace

void hand_to_browser(FrameLoop loop) {
    auto* kept = new FrameLoop(std::move(loop));
    emscripten_set_main_loop_arg(browser_frame, kept, 0, 1);  // 0: the browser's own frame rate
}

void page_frame_done(GameApp& game, double seconds) {
    probed = &game;
    const std::uint64_t saves = game.saves_landed();
    static std::uint64_t synced_saves = 0;
    static double synced_at = 0.0;
    if (saves == synced_saves && seconds - synced_at < kSyncEverySeconds) return;
    synced_saves = saves;
    synced_at = seconds;
    EM_ASM({
        if (Module.nqSyncStore) Module.nqSyncStore();
    });
}
// What the browser tests read of the game (never how they drive it: they use real touches, keys
// and clicks): the scene, whether it is paused, the coins, the walking robot, the flight
// controls as merged from every input, and the buttons a tap reaches, in window pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* nq_probe() {
    static std::string out;
    out = "{";
    if (GameApp* game = probed) {
        Engine& e = game->engine();
        auto num = [](double v) { return std::to_string(v); };
        out += "\"scene\":\"" + e.scene_name() + "\",\"timeScale\":" + num(e.time_scale()) +
            ",\"cash\":" + std::to_string(saved::read(game->store(), saved::TotalCash));
        for (RobotMover* r : e.find_all<RobotMover>()) {
            if (!r->active()) continue;
            const glm::vec3 p = r->object().position();
            out += ",\"robot\":[" + num(p.x) + "," + num(p.y) + "," + num(p.z) + "]";
            break;
        }
        for (FlightController* f : e.find_all<FlightController>()) {
            if (!f->active()) continue;
            const ControlAxes& a = f->axes();
            out += ",\"flight\":{\"throttle\":" + num(a.throttle) + ",\"pitch\":" + num(a.pitch) +
                ",\"roll\":" + num(a.roll) + "}";
            break;
        }
        UiDriver ui(e, game->ui(), game->ads().service());
        const float scale = game->ui().scale();
        out += ",\"buttons\":[";
        bool first = true;
        auto add = [&](const std::string& op, const std::string& name, glm::vec2 at, glm::vec2 size) {
            at *= scale;
            size *= scale;
            out += std::string(first ? "" : ",") + "{\"op\":\"" + op + "\",\"name\":\"" + name +
                "\",\"x\":" + num(at.x) + ",\"y\":" + num(at.y) + ",\"w\":" + num(size.x) + ",\"h\":" + num(size.y) +
                "}";
            first = false;
        };
        for (Button* b : e.find_all<Button>()) {
            if (!ui.reach(*b)) continue;
            const Widget::Rect r = widget_rect(b->object());
            add(b->operation, b->object().name(), r.min, r.extent());
        }
        // The stick and the throttle bar, where a touch on their middle reaches them.
        auto control = [&](Component& c, const char* kind) {
            const Widget::Rect r = widget_rect(c.object());
            if (c.active() && game->ui().hit(r.centre()) == &c) add(kind, c.object().name(), r.min, r.extent());
        };
        for (Joystick* j : e.find_all<Joystick>()) control(*j, "joystick");
        for (ScrollBar* b : e.find_all<ScrollBar>()) control(*b, "scrollbar");
        // A full-screen ad's close control (an ad covers every other).
        const AdsDrawList ads = game->ads().service().draw_list();
        if (ads.overlay && ads.overlay->close) add("CloseAd", "ad", ads.overlay->close->pos, ads.overlay->close->size);
        out += "]";
    }
    out += "}";
    return out.c_str();
}
#else
void hand_to_browser(FrameLoop) {}
void page_frame_done(GameApp&, double) {}
#endif

}  // namespace nq
