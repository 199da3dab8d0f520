// The window as the player left it: full screen, size and display come back from the store, the
// command line overrides them, F11 and Alt+Enter switch full screen in a real SDL window, and a
// window is never smaller than the game's screens lay out in.
#include "options.h"
#include "window_habits.h"

#include "platform/store/pref_store.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

Options parsed(std::vector<std::string> args) {
    std::string error;
    auto o = parse_options(args, error);
    EXPECT_TRUE(o) << error;
    return o ? *o : Options{};
}

TEST(WindowHabits, TheStoredWindowComesBackAndTheCommandLineOverridesIt) {
    auto store = PrefStore::in_memory();
    saved::write(*store, saved::WindowFullscreen, 1);
    saved::write(*store, saved::WindowWidth, 900);
    saved::write(*store, saved::WindowHeight, 1600);
    saved::write(*store, saved::WindowDisplay, 1);
    struct Case {
        std::vector<std::string> args;
        int w, h;
        bool full;
    };
    const Case cases[] = {
        {{}, 900, 1600, true},
        {{"--windowed"}, 900, 1600, false},
        {{"--size", "1024x768"}, 1024, 768, true},
        {{"--fullscreen", "--size", "640x480"}, 640, 480, true},
    };
    for (const Case& c : cases) {
        const WindowOptions w = remembered_window(parsed(c.args), *store);
        EXPECT_EQ(w.width, c.w);
        EXPECT_EQ(w.height, c.h);
        EXPECT_EQ(w.fullscreen, c.full);
        EXPECT_EQ(w.display, 1);
    }
    // Stray values: the defaults.
    for (auto [wv, hv] : {std::pair{100, 100}, std::pair{90000, 720}, std::pair{-5, 720}}) {
        saved::write(*store, saved::WindowWidth, wv);
        saved::write(*store, saved::WindowHeight, hv);
        saved::write(*store, saved::WindowFullscreen, 7);
        saved::write(*store, saved::WindowDisplay, -3);
        const WindowOptions w = remembered_window(parsed({}), *store);
        EXPECT_EQ(w.width, 1280);
        EXPECT_EQ(w.height, 720);
        EXPECT_FALSE(w.fullscreen);
        EXPECT_EQ(w.display, 0);
    }
    EXPECT_EQ(saved::key_type("WindowFullscreen"), PrefType::Int) << "prefs set knows the new keys";
}

TEST(WindowHabits, F11AndAltEnterSwitchFullScreenAndTheWindowIsRemembered) {
    WindowOptions o;
    o.hidden = false;  // a player's window: held at the minimum
    o.vsync = false;
    o.width = 200;  // below the minimum: held at it
    o.height = 100;
    std::string why;
    auto window = SdlWindow::open(o, &why);
    if (!window) GTEST_SKIP() << "no display (run under scripts/test, which starts Xvfb): " << why;
    EXPECT_GE(window->window_size().x, SdlWindow::min_width);
    EXPECT_GE(window->window_size().y, SdlWindow::min_height);
    ASSERT_FALSE(window->fullscreen());

    window->push_key(Key::f11, true);
    window->push_key(Key::f11, false);
    WindowInput in = window->poll();
    EXPECT_TRUE(window->fullscreen()) << "F11";
    window->push_key(Key::enter, true, true);
    window->push_key(Key::enter, false, true);
    in = window->poll();
    EXPECT_FALSE(window->fullscreen()) << "Alt+Enter";
    for (const KeyEvent& k : in.keys) EXPECT_NE(k.key, Key::enter) << "Alt+Enter pressed nothing in the game";
    window->push_key(Key::enter, true);  // Enter alone is the game's
    in = window->poll();
    ASSERT_EQ(in.keys.size(), 1u);
    EXPECT_EQ(in.keys[0].key, Key::enter);

    auto store = PrefStore::in_memory();
    window->set_fullscreen(true);
    remember_window(*store, *window);
    EXPECT_EQ(saved::read(*store, saved::WindowFullscreen), 1);
    EXPECT_EQ(saved::read(*store, saved::WindowWidth), 0) << "a full screen's size is not the window's";
    window->set_fullscreen(false);
    remember_window(*store, *window);
    EXPECT_EQ(saved::read(*store, saved::WindowFullscreen), 0);
    EXPECT_EQ(saved::read(*store, saved::WindowWidth), window->window_size().x);
    EXPECT_EQ(saved::read(*store, saved::WindowHeight), window->window_size().y);
}

}  // namespace
}  // namespace nq
