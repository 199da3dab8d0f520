#include "window_loop.h"

#include "game_config.h"
#include "heap_trim.h"
#include "screen_frame.h"
#include "window_habits.h"

#include "driver/game_app.h"
#include "driver/replay/level_resume.h"
#include "driver/replay/session_record.h"
#include "menu/main_menu_manager.h"
#include "platform/ads_service/ads_service.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_system.h"
#include "platform/core/frame_pacing.h"
#include "platform/core/machine_measure.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_frame_builder.h"
#include "platform/window/sdl_app_services.h"
#include "platform/window/sdl_window.h"
#include "session/saved_state.h"
#include "web_page.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <thread>

namespace nq {

namespace {

// Game time stands still while the game is paused: the real clock ends the run then.
bool run_is_over(const Engine& e, double limit) { return e.time() + 1e-9 >= limit || e.real_time() + 1e-9 >= limit; }

// The screens that stand still for long: the menus, the level end and the pause panel. A replay
// watched on the level end is play again: every frame of it is drawn.
bool calm_screen(GameApp& game) {
    if (game.replay_watch()) return false;
    const Engine& e = game.engine();
    const std::string& scene = e.scene_name();
    return scene == saved::scene_name(saved::SceneId::GameMenu) ||
        scene == saved::scene_name(saved::SceneId::GameEnd) || e.time_scale() <= 0.0f;
}

// A stick off centre, a trigger or a button held: the player is at the controller.
bool pad_in_use(const GamepadState& g) {
    constexpr float dead = 0.2f;
    return g.connected &&
        (glm::length(g.left_stick) > dead || glm::length(g.right_stick) > dead || g.left_trigger > dead ||
         g.right_trigger > dead || g.a || g.b || g.x || g.y || g.start);
}

// Pixels of the 3D view drawn at `scale` of the drawable.
double view_pixels(glm::ivec2 drawable, float scale) {
    const glm::ivec2 size = Renderer::view_size(drawable, scale);
    return static_cast<double>(size.x) * static_cast<double>(size.y);
}

// What the start's measure draws in place of the scene's view: the same place seen as from a plane
// over it (raised, looking out level with the nose a little down), so the sky, the sea and the
// ground share the view as in flight, whatever the first screen's camera is close to.
CameraView flight_like_view(const CameraView& scene) {
    constexpr float height = 120.0f;    // world units above the scene's camera
    constexpr float nose_down = 0.18f;  // radians
    const glm::vec3 forward = -glm::vec3(glm::inverse(scene.view)[2]);
    glm::vec3 level(forward.x, 0.0f, forward.z);
    level = glm::length(level) > 1e-3f ? glm::normalize(level) : glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 look = glm::normalize(level * std::cos(nose_down) - glm::vec3(0.0f, std::sin(nose_down), 0.0f));
    CameraView v = scene;
    v.position = scene.position + glm::vec3(0.0f, height, 0.0f);
    v.view = glm::lookAt(v.position, v.position + look, glm::vec3(0.0f, 1.0f, 0.0f));
    return v;
}

std::int64_t unix_ms_now() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

struct Screen {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;
    SceneFrameBuilder builder;
    RenderFrame frame;

    bool open(const Options& o, bool hidden, const PrefStore* store = nullptr) {
        WindowOptions wo;
        if (store) wo = remembered_window(o, *store);
        wo.width = store ? wo.width : o.width;
        wo.height = store ? wo.height : o.height;
        wo.hidden = hidden;
        wo.vsync = !hidden && !o.uncapped;
        wo.away_when_unfocused = !o.keep_playing_unfocused;
        std::string error;
        window = SdlWindow::open(wo, &error);
        if (!window) {
            std::fprintf(stderr, "quendral: no window: %s\n", error.c_str());
            return false;
        }
        renderer = Renderer::create(&SdlWindow::gl_proc, &error);
        if (!renderer) {
            std::fprintf(stderr, "quendral: no renderer: %s\n", error.c_str());
            return false;
        }
        return true;
    }

    // Builds the frame to draw; the digests of what it shows (the scene's with the window's size
    // and the quality).
    FrameLook build(GameApp& game, int quality, FrameTimes* times = nullptr) {
        using clock = std::chrono::steady_clock;
        const auto t0 = clock::now();
        const glm::ivec2 size = window->window_size();
        game.ui().set_viewport(glm::vec2(size));
        game.ui().layout(game.engine());
        renderer->set_quality(quality);
        build_screen_frame(game, builder, quality, frame);
        const glm::ivec2 drawable = window->drawable_size();
        FrameLook look = frame_look(frame);
        look.scene ^= (static_cast<std::uint64_t>(drawable.x) << 40) ^ (static_cast<std::uint64_t>(drawable.y) << 20) ^
            static_cast<std::uint64_t>(quality);
        if (times) times->build = std::chrono::duration<double>(clock::now() - t0).count();
        return look;
    }

    // Draws the frame last built.
    void render(FrameTimes* times = nullptr) {
        using clock = std::chrono::steady_clock;
        const auto t0 = clock::now();
        renderer->render(frame, window->drawable_size(), window->window_size());
        if (times) {
            times->render = std::chrono::duration<double>(clock::now() - t0).count();
            times->triangles = static_cast<long>(renderer->stats().triangles);
            times->draw_calls = renderer->stats().draw_calls;
            const RenderStats& s = renderer->stats();
            times->shadow = s.shadow_seconds;
            times->scene = s.scene_seconds;
            times->resolve = s.resolve_seconds;
            times->ui = s.ui_seconds;
            times->shadow_triangles = static_cast<long>(s.shadow_triangles);
        }
    }

    void draw(GameApp& game, int quality) {
        build(game, quality);
        render();
    }

    // The governor's trim, within the quality level the player chose.
    void trim(const FrameGovernor::Trim& t) {
        renderer->set_resolution_trim(t.resolution);
        builder.detail_trim = t.detail;
    }
};

bool write_screenshot(Screen& screen, const std::string& path) {
    if (path.empty()) return true;
    if (!screen.renderer->save_png(path)) {
        std::fprintf(stderr, "quendral: could not write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

// The window's loop, suspended once a frame (see FrameLoop). Its arguments are copies: on the page
// the call that started it is gone by the second frame.
FrameLoop window_frames(const Options o, const WindowHooks hooks) {
    // The store first: a second copy of the game on it stops here, before a window opens.
    SdlAppServices app;
    GameConfig cfg = game_config(o);
    if (hooks.configure) hooks.configure(cfg);
    HeapTrim heap_trim;  // outlives the game whose engine calls it
    auto game = std::make_unique<GameApp>(cfg, &app);
    if (game->refuse_second_copy()) co_return 1;
    Screen screen;
    // A replay's window is the replay's: it neither takes nor changes the player's window habits.
    const bool habits = !hooks.run_frame;
    if (!screen.open(o, false, habits ? &game->store() : nullptr)) co_return 1;
    auto audio = AudioDevice::open([&](const std::string& line) { game->engine().log_warning(line); });
    screen.renderer->set_pass_timing(o.pass_timing);
    auto audio_system = std::make_unique<AudioSystem>(*audio);
    game->engine().add_system(audio_system.get());
    game->engine().add_system(&heap_trim);  // after every other system's part in a scene load
    if (o.quality) app.set_quality_level(*o.quality);
    // The settings' adaptive-quality switch as stored (the settings panel keeps it from then on; a
    // level resumed or a scene started on its own never shows the panel).
    app.set_adaptive_quality(saved::read(game->store(), saved::AdaptiveQuality) != 0);
    game->ui().set_viewport(glm::vec2(screen.window->window_size()));
    if (!o.record.empty()) {
        std::string error;
        if (!game->record(o.record, error)) {
            std::fprintf(stderr, "quendral: --record: %s\n", error.c_str());
            co_return 1;
        }
    }
    // A level the last run was killed in is offered in the menu (read before this run's own record
    // replaces it); plain play keeps its level on disk for the next launch.
    std::optional<LevelResume> resume;
    if (!hooks.start && !hooks.before_frame && !cfg.prefs_file.empty()) {
        resume.emplace(*game, cfg);
        std::string error;
        if (!game->keep_level_record(level_record_path(cfg.prefs_file), error)) game->engine().log_warning(error);
    }
    if (hooks.start)
        hooks.start(*game);
    else
        game->start(o.scene);
    if (hooks.started) hooks.started(*game);

    using clock = std::chrono::steady_clock;
    const auto t_start = clock::now();
    auto seconds_since_start = [&] { return std::chrono::duration<double>(clock::now() - t_start).count(); };
    auto last = clock::now();
    long frames = 0;
    bool ok = true;
    // The desktop keeps to its display's refresh (60 when it reports none), whether or not the
    // driver's vsync holds it there; FPS60 only ever raises the rate on phones.
    const int refresh = screen.window->refresh_rate();
    const double display_rate = refresh > 0 ? refresh : 60.0;
    FramePacer pacer(display_rate);
    FrameGovernor governor(display_rate);
    // What a frame costs on this machine, measured in the first frames when the governor is on:
    // the governor starts from it, and from it again at each new quality level.
    MachineMeasure measure;
    std::optional<FrameCost> measured;
    bool measuring = o.adaptive_quality && app.adaptive_quality();
    CalmDraws calm_draws(display_rate);
    FrameStats stats;
    FrameTimeLog frame_log(o.frame_times.empty() ? 0 : 1 << 16);
    if (o.frame_stats)
        std::fprintf(stderr, "frame-stats: %s; display %d Hz, vsync %s, frames %s, adaptive quality %s\n",
                     screen.renderer->gl_version().c_str(), refresh, screen.window->vsync() ? "on" : "off",
                     o.uncapped ? "uncapped" : "capped",
                     !o.adaptive_quality          ? "off (--no-adaptive-quality)"
                         : app.adaptive_quality() ? "on"
                                                  : "off (the settings)");
    int governed_quality = -1;
    std::string stats_scene;
    bool shot = false;  // the screenshot is written
    while (!app.quit_requested() && !game->engine().quit_requested()) {
        co_await next_frame_due();
        if (o.frames && frames >= *o.frames) break;
        if (o.seconds && run_is_over(game->engine(), *o.seconds)) break;
        const auto frame_start = clock::now();
        const double frame_began = seconds_since_start();
        WindowInput in = screen.window->poll();
        bool quit = false;
        if (hooks.run_frame) {
            // A replay brings its own input and frame times: the window only says when to stop.
            for (AppEvent e : in.app)
                if (e == AppEvent::quit) quit = true;
            if (quit || !hooks.run_frame(*game)) break;
            ++frames;
            screen.draw(*game, o.quality ? *o.quality : app.quality_level());
            screen.window->swap();
            continue;
        }
        bool picture_lost = false;  // the window must be drawn again, whatever it shows
        for (AppEvent e : in.app) {
            if (e == AppEvent::quit) quit = true;
            if (e == AppEvent::exposed || e == AppEvent::resized) picture_lost = true;
            if (e == AppEvent::background) {
                game->engine().set_background(true);
                audio_system->set_background(true);
                game->store().flush();
            }
            if (e == AppEvent::away) game->engine().player_away();
            if (e == AppEvent::foreground) {
                game->engine().set_wall_clock(unix_ms_now());  // time went by in the background
                game->engine().set_background(false);
                audio_system->set_background(false);
                picture_lost = true;
            }
        }
        if (quit) break;
        for (const auto& p : in.pointers) game->engine().input().push_pointer(p);
        for (const auto& k : in.keys) game->engine().input().push_key(k);
        game->engine().input().set_gamepad(in.gamepad);
        game->ui().set_viewport(glm::vec2(screen.window->window_size()));
        if (hooks.before_frame && !hooks.before_frame(*game)) break;

        const auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (dt > 0.1f) dt = 0.1f;  // a stall (a drag of the window) does not jump the game
        if (game->engine().in_background()) {
            if (!browser_paced) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        FrameTimes times;
        game->engine().frame(dt);
        times.logic = std::chrono::duration<double>(clock::now() - now).count();
        ++frames;
        if (resume) {
            if (auto next = resume->after_frame(*game, &app)) {
                // The resumed level takes over: the sound goes with it.
                game->engine().remove_system(audio_system.get());
                game = std::move(next);
                audio_system = std::make_unique<AudioSystem>(*audio);
                game->engine().add_system(audio_system.get());
                game->engine().add_system(&heap_trim);
                game->ui().set_viewport(glm::vec2(screen.window->window_size()));
                picture_lost = true;
            }
        }
        page_frame_done(*game, seconds_since_start());  // after a resumed level has taken over
        const int quality = o.quality ? *o.quality : app.quality_level();
        const glm::ivec2 drawable = screen.window->drawable_size();
        const float quality_scale = Renderer::preset(quality).resolution_scale;
        if (quality != governed_quality) {
            // A quality button pressed: the start the measured cost gives its picture.
            if (measured)
                governor.start_from(*measured, view_pixels(drawable, quality_scale));
            else
                governor.reset();
            if (measuring) measure.restart();
            governed_quality = quality;
        }
        // The flag for the benchmarks overrides the player's setting, which applies at once.
        governor.set_enabled(o.adaptive_quality && app.adaptive_quality());
        // Only behind the first menu's loading screen, which hides what the measure draws: a run
        // that starts elsewhere (a level resumed, --scene) or a machine too slow to finish in time
        // has the governor start from the quality's own picture instead.
        if (measuring &&
            (!o.adaptive_quality || !app.adaptive_quality() ||
             game->engine().scene_name() != saved::scene_name(saved::SceneId::GameMenu) ||
             game->engine().time() >= MainMenuManager::banner_delay + MainMenuManager::menu_delay)) {
            measuring = false;
            if (o.frame_stats)
                std::fprintf(stderr,
                             "frame-stats: measured nothing at start (not behind the first menu's loading "
                             "screen, or not in time): the quality's own picture\n");
        }
        // The measure draws its frames whole, each pass waited for, at the sizes it tries.
        const float drawn_at = measuring ? measure.resolution() : governor.trim().resolution;
        screen.trim(measuring ? FrameGovernor::Trim{drawn_at, 1.0f} : governor.trim());
        screen.renderer->set_pass_timing(o.pass_timing || measuring);
        const bool last_frame =
            (o.frames && frames >= *o.frames) || (o.seconds && run_is_over(game->engine(), *o.seconds));
        // The menus, the level end and the pause panel are calm: they draw only what is new
        // (CalmDraws), and between frames the loop sleeps until the next one is due or the
        // player's next event comes.
        const bool calm = !o.uncapped && !measuring && calm_screen(*game);
        if (!in.pointers.empty() || !in.keys.empty() || pad_in_use(in.gamepad)) calm_draws.input(seconds_since_start());
        if (picture_lost || !calm) calm_draws.forget();
        const FrameLook look = screen.build(*game, quality, &times);
        if (measuring) screen.frame.camera = flight_like_view(screen.frame.camera);
        auto wait_for_next_frame = [&] {
            if (o.uncapped || browser_paced) return;
            pacer.set_rate(calm ? calm_draws.rate(seconds_since_start()) : display_rate);
            const double now_s = seconds_since_start();
            const double wait = pacer.wait_after_frame(now_s);
            if (!calm) {
                if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
                return;
            }
            // An event wakes a calm screen early, yet frames never come faster than the display's.
            const double least = std::clamp(frame_began + 1.0 / display_rate - now_s, 0.0, wait);
            if (least > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(least));
            if (screen.window->wait_for_event(wait - least)) pacer.restart();
        };
        if (calm && !last_frame && !calm_draws.draw(seconds_since_start(), look.scene, look.ui)) {
            wait_for_next_frame();
            continue;
        }
        screen.renderer->set_partial_redraw(calm);
        screen.render(&times);
        if (last_frame) {
            ok = write_screenshot(screen, o.screenshot);
            shot = true;
        }
        const auto swap_start = clock::now();
        screen.window->swap();
        const auto frame_end = clock::now();
        times.swap = std::chrono::duration<double>(frame_end - swap_start).count();
        if (frames == 1) game->engine().trace("render", "first frame");
        if (measuring) {
            measure.add(times.shadow + times.scene + times.resolve, times.swap,
                        view_pixels(drawable, quality_scale * drawn_at));
            if (!measure.measuring()) {
                measuring = false;
                measured = measure.cost();
                if (measured) governor.start_from(*measured, view_pixels(drawable, quality_scale));
                if (o.frame_stats)
                    std::fprintf(stderr, "frame-stats: measured at start, quality %d: %s | %s\n", quality,
                                 measure.describe().c_str(),
                                 measured ? governor.start_reason().c_str()
                                          : "figures that make no sense: the quality's own picture");
            }
        } else if (!calm) {
            governor.add_frame(
                FrameGovernor::working_seconds(std::chrono::duration<double>(swap_start - frame_start).count(),
                                               times.swap, screen.window->vsync(), governor.budget()));
        }
        if (!o.frame_times.empty())
            frame_log.add(game->engine().time(), std::chrono::duration<double>(frame_end - frame_start).count(),
                          times.triangles);
        if (o.frame_stats) {
            if (game->engine().scene_name() != stats_scene) {
                stats.restart(seconds_since_start());
                stats_scene = game->engine().scene_name();
            }
            stats.add(seconds_since_start(), times);
            if (const std::string line = stats.take_report(seconds_since_start()); !line.empty())
                std::fprintf(stderr, "%s | %s quality %d trim %zu (resolution %.2f, detail %.2f)\n", line.c_str(),
                             stats_scene.c_str(), quality, governor.step(),
                             static_cast<double>(governor.trim().resolution),
                             static_cast<double>(governor.trim().detail));
        }
        wait_for_next_frame();
    }
    // Closed by the player (or the autopilot done) before a set end: the screen as it was left.
    if (!shot && !o.screenshot.empty()) {
        screen.draw(*game, o.quality ? *o.quality : app.quality_level());
        ok = write_screenshot(screen, o.screenshot);
    }
    // Kept at the end, after the session's last check: a window's size is no part of a replay.
    if (habits) remember_window(game->store(), *screen.window);
    if (resume) resume->close_in_order();
    game->shutdown();
    if (!o.frame_times.empty() && !frame_log.write(o.frame_times)) {
        std::fprintf(stderr, "quendral: could not write %s\n", o.frame_times.c_str());
        ok = false;
    }
    co_return with_recording_status(*game, ok ? 0 : 1);
}

int run_window(const Options& o, const WindowHooks& hooks) {
    FrameLoop loop = window_frames(o, hooks);
    if (browser_paced) hand_to_browser(std::move(loop));  // returns only where frames are ours to pace
    while (loop.next()) {}
    return loop.status();
}

int with_recording_status(GameApp& game, int status) {
    const SessionRecorder* rec = game.recorder();
    if (!rec || rec->failure().empty()) return status;
    std::fprintf(stderr, "quendral: --record: %s is incomplete: a write failed at %s\n", rec->path().c_str(),
                 rec->failure().c_str());
    return status == 0 ? exit_recording_incomplete : status;
}

int write_last_frame(GameApp& game, const Options& o, int quality) {
    if (o.screenshot.empty()) return 0;
    Screen screen;
    if (!screen.open(o, true)) return 1;
    screen.draw(game, quality);
    return write_screenshot(screen, o.screenshot) ? 0 : 1;
}

int render_last_frame_headless(const Options& o) {
    Screen screen;
    if (!screen.open(o, true)) return 1;
    GameApp game(game_config(o));
    if (o.quality) game.headless_app().set_quality_level(*o.quality);
    game.ui().set_viewport(glm::vec2(screen.window->window_size()));
    game.start(o.scene);
    long frames = 0;
    const double limit = o.seconds ? *o.seconds : (o.frames ? 1e12 : 1.0);
    while (!game.engine().quit_requested()) {
        if (o.frames && frames >= *o.frames) break;
        if (run_is_over(game.engine(), limit)) break;
        game.step(1);
        ++frames;
    }
    screen.draw(game, o.quality ? *o.quality : game.headless_app().quality_level());
    const bool ok = write_screenshot(screen, o.screenshot);
    game.shutdown();
    return ok ? 0 : 1;
}

}  // namespace nq
