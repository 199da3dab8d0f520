#pragma once
// The whole game headless, started in the real "GameMenu" scene, with fixed 1/60 s frames (the
// real clock advances with them). Each world is a fresh launch: the menu's process-wide flags
// are reset first. Taps go through the UI system like a finger would.
#include "ads/ads_manager.h"
#include "content/game_app.h"
#include "menu/level_selection.h"
#include "menu/main_menu_manager.h"
#include "menu/plane_selection.h"
#include "platform/ads_service/ads_service.h"
#include "platform/ui/widgets.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace nq::test {

class MenuWorld {
public:
    static constexpr float dt = 1.0f / 60.0f;
    static constexpr double loading_seconds = MainMenuManager::banner_delay + MainMenuManager::menu_delay;

    explicit MenuWorld(GameConfig config = {}, bool fresh_launch = true) : game(traced(std::move(config))) {
        if (fresh_launch) MainMenuManager::reset_for_new_run();
    }

    Engine& engine() { return game.engine(); }
    PrefStore& store() { return game.store(); }
    AdsService& ads() { return game.ads().service(); }
    HeadlessAppServices& app() { return game.headless_app(); }

    void start() { game.start("GameMenu"); }
    // Starts and steps through the loading sequence to the main menu.
    void start_to_menu() {
        start();
        run(loading_seconds + 0.1);
    }
    // Steps whole frames covering `seconds`.
    void run(double seconds) { game.step(static_cast<int>(std::lround(seconds * 60.0))); }
    // Steps until `done` holds; the game seconds it took, or -1 when it did not within `limit`.
    double seconds_until(const std::function<bool()>& done, double limit = 20.0) {
        const double start = engine().time();
        while (!done()) {
            if (engine().time() - start > limit) return -1.0;
            game.step(1);
        }
        return engine().time() - start;
    }

    template <class T>
    T& the() {
        auto all = engine().find_all<T>();
        EXPECT_EQ(all.size(), 1u);
        return *all.front();
    }
    MainMenuManager& menu() { return the<MainMenuManager>(); }
    PlaneSelection& hangar() { return the<PlaneSelection>(); }
    LevelSelection& levels() { return the<LevelSelection>(); }

    bool shown(const char* name) { return engine().find(name) != nullptr; }
    bool shown(const ObjectHandle& h) { return h.alive() && h->shown(); }

    // A finger tap on the centre of a shown object, as laid out now.
    void tap(const char* name) {
        game.ui().layout(engine());
        SceneObject* o = engine().find(name);
        ASSERT_NE(o, nullptr) << name << " is not shown";
        const glm::vec2 p = widget_rect(*o).centre();
        ASSERT_EQ(game.ui().hit(p), o->get<Button>()) << "a tap on " << name << " would not reach its button";
        engine().input().push_pointer({0, PointerPhase::down, p});
        engine().input().push_pointer({0, PointerPhase::up, p});
        game.step(1);
    }

    // The player closes a full-screen ad (an interstitial stays up until closed).
    void close_ad() {
        ads().handle_back();
        game.step(1);
    }

    int cash() { return saved::read(store(), saved::TotalCash); }
    std::string text_of(const char* name) {
        SceneObject* o = engine().find(name);
        return o && o->get<TextLabel>() ? o->get<TextLabel>()->text : "(" + std::string(name) + " not shown)";
    }

    // Trace lines from `mark()` on that contain `text`.
    void mark() { from = trace.size(); }
    int count(const std::string& text) const {
        return static_cast<int>(std::count_if(trace.begin() + static_cast<long>(from), trace.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    std::vector<std::string> trace;
    std::size_t from = 0;
    GameApp game;

private:
    GameConfig traced(GameConfig config) {
        config.trace = true;
        config.trace_out = [this](const std::string& line) { trace.push_back(line); };
        return config;
    }
};

inline GameConfig file_config(const std::filesystem::path& file) {
    GameConfig config;
    config.prefs_file = file;
    return config;
}

}  // namespace nq::test
