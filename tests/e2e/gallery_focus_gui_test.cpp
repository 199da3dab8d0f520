// A player without a mouse: the keyboard alone, then a gamepad alone (SDL's virtual controller),
// through the menu, the hangar, choosing a level, the interstitial that follows, the level's goal
// and pause panel, a crash, and the level end, every input through the window's own event queue.
// Each screen is rendered with its focus ring into the gallery ("k" keyboard, "g" gamepad).
#include "e2e/gallery_shots.h"

#include "session/game_manager.h"

#include <cmath>

namespace nq::gallery {
namespace {

struct Player {
    Gallery& shots;
    GameApp& g;
    const char* prefix;

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            WindowInput in = shots.window->poll();
            for (AppEvent e : in.app)
                if (e == AppEvent::away) g.engine().player_away();
            for (const auto& k : in.keys) g.engine().input().push_key(k);
            g.engine().input().set_gamepad(in.gamepad);
            g.ui().set_viewport(glm::vec2(shots.window->window_size()));
            g.step(1);
        }
    }
    void key(Key k) {
        shots.window->push_key(k, true);
        frames(1);
        shots.window->push_key(k, false);
        frames(1);
    }
    void pad(PadButton b) {
        shots.window->set_virtual_gamepad_button(b, true);
        frames(1);
        shots.window->set_virtual_gamepad_button(b, false);
        frames(1);
    }
    void dpad(int x, int y) {
        shots.window->set_virtual_gamepad_dpad(x, y);
        frames(1);
        shots.window->set_virtual_gamepad_dpad(0, 0);
        frames(1);
    }
    std::string focus() const {
        Component* c = g.ui().focused();
        return c ? c->object().name() : "-";
    }
    bool gamepad() const { return prefix[0] == 'g'; }
    // Moves the focus to a control by the keys alone (Tab round the screen) or by the D-pad
    // (towards the control, as a player looking at the screen would), then shoots the screen.
    bool focus_on(const std::string& name, const std::string& shot) {
        for (int i = 0; i < 40 && focus() != name; ++i) {
            if (!gamepad()) {
                key(Key::tab);
                continue;
            }
            SceneObject* target = g.engine().find(name);
            const auto from = g.ui().focus_rect();
            if (!target || !from) {
                dpad(0, -1);  // shows the focus
                continue;
            }
            const glm::vec2 d = widget_rect(*target).centre() - from->centre();
            if (std::abs(d.x) > std::abs(d.y))
                dpad(d.x > 0.0f ? 1 : -1, 0);
            else
                dpad(0, d.y > 0.0f ? -1 : 1);  // the screen's y grows downwards
        }
        EXPECT_EQ(focus(), name) << prefix << " " << shot;
        shots.shoot(g, std::string(prefix) + shot);
        return focus() == name;
    }
    void press() { gamepad() ? pad(PadButton::a) : key(Key::enter); }
    void back() { gamepad() ? pad(PadButton::b) : key(Key::escape); }
    void wait(double seconds) { frames(static_cast<int>(seconds * 60.0)); }
};

void play_without_a_mouse(Gallery& shots, const char* prefix) {
    Session s("focus.db");
    GameApp g(s.cfg);
    saved::write(g.store(), saved::HighestLevelM1, 2);  // level 3 open: a flight, quick to end
    saved::write(g.store(), saved::TotalCash, 800);
    Player p{shots, g, prefix};
    g.ui().set_viewport(glm::vec2(shots.window->window_size()));
    g.start("GameMenu");
    p.wait(5.0);
    ASSERT_EQ(g.engine().scene_name(), "GameMenu");

    ASSERT_TRUE(p.focus_on("SettingsButton", "01_menu"));
    p.press();
    p.wait(0.3);
    ASSERT_TRUE(p.focus_on("MusicSlider", "02_settings"));
    p.back();  // closes the settings
    p.wait(0.3);
    ASSERT_TRUE(p.focus_on("PlayButton", "03_menu_play"));
    p.press();
    p.wait(2.5);
    ASSERT_TRUE(p.focus_on("SelectPlaneButton", "04_hangar"));
    p.press();
    p.wait(0.3);
    ASSERT_TRUE(p.focus_on("Mode1Button", "05_mode"));
    p.press();
    p.wait(0.3);
    ASSERT_TRUE(p.focus_on("ClearWeatherButton", "06_weather"));
    p.press();
    p.wait(0.3);
    ASSERT_TRUE(p.focus_on("LevelButton3", "07_levels"));
    p.press();
    // The interstitial after choosing a level: its close by A or Enter.
    for (int i = 0; i < 60 * 5 && !g.ads().service().overlay_shown(); ++i) p.frames(1);
    ASSERT_TRUE(g.ads().service().overlay_shown()) << "an interstitial came";
    p.wait(0.6);                                     // the close takes nothing in the ad's first half second
    p.gamepad() ? p.dpad(0, -1) : p.key(Key::down);  // a key shows the ring on its close
    shots.shoot(g, std::string(prefix) + "08_interstitial");
    p.press();
    p.frames(2);
    EXPECT_FALSE(g.ads().service().overlay_shown()) << "closed without a mouse";

    for (int i = 0; i < 60 * 15 && g.engine().scene_name() != "GamePlay"; ++i) p.frames(1);
    ASSERT_EQ(g.engine().scene_name(), "GamePlay");
    SceneObject* ok = nullptr;
    for (int i = 0; i < 60 * 15; ++i) {
        ok = g.engine().find("okBtn");
        if (ok && ok->shown()) break;
        p.frames(1);
    }
    ASSERT_TRUE(ok && ok->shown());
    shots.shoot(g, std::string(prefix) + "09_goal");
    p.press();  // Enter or A: OK
    p.wait(0.5);
    for (const char* b : {"DoorBtn", "PressureBtn", "StartButton"}) {
        ASSERT_TRUE(p.focus_on(b, std::string("10_cockpit_") + b));
        p.press();
        p.wait(0.6);
    }
    p.gamepad() ? p.pad(PadButton::start) : p.key(Key::escape);
    ASSERT_EQ(g.engine().time_scale(), 0.0f);
    ASSERT_TRUE(p.focus_on("resume_button", "11_pause"));
    p.back();
    ASSERT_EQ(g.engine().time_scale(), 1.0f) << "back to the flight";

    // Nose down into the sea: the level is lost.
    if (p.gamepad())
        shots.window->set_virtual_gamepad_axis(SdlWindow::PadAxis::left_y, -1.0f);
    else
        shots.window->push_key(Key::down, true);
    for (int i = 0; i < 60 * 60 && g.engine().scene_name() != "GameEnd"; ++i) p.frames(1);
    if (p.gamepad())
        shots.window->set_virtual_gamepad_axis(SdlWindow::PadAxis::left_y, 0.0f);
    else
        shots.window->push_key(Key::down, false);
    ASSERT_EQ(g.engine().scene_name(), "GameEnd");
    for (int i = 0; i < 60 * 5 && !g.ads().service().overlay_shown(); ++i) p.frames(1);
    if (g.ads().service().overlay_shown()) {  // the level end's interstitial
        p.wait(0.6);                          // the close takes nothing in the ad's first half second
        p.gamepad() ? p.dpad(0, -1) : p.key(Key::down);
        shots.shoot(g, std::string(prefix) + "12_level_end_interstitial");
        p.press();
        p.frames(2);
        EXPECT_FALSE(g.ads().service().overlay_shown());
    }
    p.wait(3.0);
    ASSERT_TRUE(p.focus_on("FailMenuButton", "13_level_end"));
    p.press();
    for (int i = 0; i < 60 * 10 && g.engine().scene_name() != "GameMenu"; ++i) {
        if (g.ads().service().overlay_shown()) p.back();  // B or Escape closes an ad too
        p.frames(1);
    }
    EXPECT_EQ(g.engine().scene_name(), "GameMenu") << "back in the menu without a mouse";
    GameManager::LevelCompleted = false;
    GameManager::LevelFailReason = FailReason::none;
}

TEST(GuiGallery, KeyboardOnlyThroughMenuLevelAdAndLevelEnd) {
    Gallery shots;
    std::string why;
    if (!shots.open(why)) GTEST_SKIP() << "no display to render on (scripts/gallery starts Xvfb): " << why;
    std::filesystem::create_directories(gallery_dir());
    play_without_a_mouse(shots, "k");
}

TEST(GuiGallery, GamepadOnlyThroughMenuLevelAdAndLevelEnd) {
    Gallery shots;
    std::string why;
    if (!shots.open(why)) GTEST_SKIP() << "no display to render on (scripts/gallery starts Xvfb): " << why;
    if (!shots.window->attach_virtual_gamepad()) GTEST_SKIP() << "SDL made no virtual game controller";
    std::filesystem::create_directories(gallery_dir());
    play_without_a_mouse(shots, "g");
}

}  // namespace
}  // namespace nq::gallery
