#pragma once
// The whole game headless, started in the real "GameMenu" scene (GameWorld: fixed 1/60 s frames).
// Each world is a fresh launch: the menu's process-wide flags are reset first. Taps go through the
// UI system like a finger would.
#include "ads/ads_manager.h"
#include "menu/level_selection.h"
#include "menu/main_menu_manager.h"
#include "menu/plane_selection.h"
#include "session/saved_state.h"
#include "support/game_world.h"

namespace nq::test {

class MenuWorld : public GameWorld {
public:
    static constexpr double loading_seconds = MainMenuManager::banner_delay + MainMenuManager::menu_delay;

    explicit MenuWorld(GameConfig config = {}, bool fresh_launch = true) : GameWorld(std::move(config)) {
        if (fresh_launch) MainMenuManager::reset_for_new_run();
    }

    void start() { game.start("GameMenu"); }
    // Starts and steps through the loading sequence to the main menu.
    void start_to_menu() {
        start();
        run(loading_seconds + 0.1);
    }
    // The game seconds until `done` holds, or -1.
    double seconds_until(const std::function<bool()>& done, double limit = 20.0) {
        return GameWorld::seconds_until(done, limit, Clock::game);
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

    // A finger tap on the centre of a shown object, which must reach that object's button.
    void tap(const char* name) {
        game.ui().layout(engine());
        SceneObject* o = engine().find(name);
        ASSERT_NE(o, nullptr) << name << " is not shown";
        const glm::vec2 p = widget_rect(*o).centre();
        ASSERT_EQ(game.ui().hit(p), o->get<Button>()) << "a tap on " << name << " would not reach its button";
        tap_at(p);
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
};

}  // namespace nq::test
