#include "content/game_app.h"

#include "content/game_scenes.h"
#include "session/saved_state.h"

#include <cstdio>
#include <iostream>

namespace nq {

GameApp::GameApp(const GameConfig& config, AppServices* app) {
    auto log = [this](const std::string& line) { engine_.log_line(line); };
    store_ = config.prefs_file.empty() ? PrefStore::in_memory(log) : PrefStore::open(config.prefs_file, log);
    engine_.random().seed(config.seed);
    if (config.trace) {
        auto out = config.trace_out ? config.trace_out : [](const std::string& line) {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);   // a reader timing the lines sees each one as it happens
        };
        engine_.set_trace(out);
    }
    engine_.set_prefs(store_.get());
    engine_.set_app(app ? app : &headless_app_);
    engine_.add_system(&ads_);   // before the UI: ad events and presses on ads come first
    ads_.attach(ui_);
    engine_.add_system(&ui_);
    engine_.add_system(&physics_);
    engine_.add_system(&nav_);
    register_game_scenes(engine_);
}

GameApp::~GameApp() { shutdown(); }

void GameApp::start(const std::string& scene) {
    const auto index = saved::scene_index(scene);
    engine_.load_scene_now(index ? *index : 0);
}

void GameApp::step(int frames, float dt) {
    for (int i = 0; i < frames && !engine_.quit_requested(); ++i) engine_.frame(dt);
}

void GameApp::run_for(double seconds, float dt) {
    // Game time stands still while paused; the real clock bounds the run then.
    const double end = engine_.time() + seconds;
    const double real_end = engine_.real_time() + seconds;
    while (engine_.time() + 1e-9 < end && engine_.real_time() + 1e-9 < real_end && !engine_.quit_requested())
        engine_.frame(dt);
}

void GameApp::shutdown() {
    if (shut_down_) return;
    shut_down_ = true;
    engine_.quit();
    store_->flush();
}

}  // namespace nq
