// The pause keys through the window's own event queue: a key event or a game controller's Start
// button as SDL delivers them reaches the pause button, as in the game's window loop.
#include "session/gameplay_session.h"

#include "platform/window/sdl_window.h"

#include <memory>

namespace nq::test {
namespace {

struct WindowPauseKeys : GameplaySession {
    std::unique_ptr<SdlWindow> window;

    void SetUp() override {
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        std::string why;
        window = SdlWindow::open(o, &why);
        if (!window) GTEST_SKIP() << "no display (run under scripts/test, which starts Xvfb): " << why;
    }
    // One frame of the window loop: the window's input into the engine, then the frame.
    void window_frame() {
        WindowInput in = window->poll();
        for (const auto& k : in.keys) engine().input().push_key(k);
        engine().input().set_gamepad(in.gamepad);
        frames(1);
    }
};

TEST_F(WindowPauseKeys, KeyEventsAndTheControllersStartPauseAndResumeTheFlight) {
    start({1, 2});
    confirm_goal();
    for (Key k : {Key::escape, Key::p}) {
        window->push_key(k, true);
        window_frame();
        window->push_key(k, false);
        window_frame();
        EXPECT_EQ(engine().time_scale(), 0.0f) << static_cast<int>(k);
        window->push_key(k, true);
        window->push_key(k, false);
        window_frame();
        EXPECT_EQ(engine().time_scale(), 1.0f) << static_cast<int>(k);
    }

    ASSERT_TRUE(window->attach_virtual_gamepad()) << "SDL made no virtual game controller";
    window_frame();
    for (float paused : {0.0f, 1.0f}) {
        window->set_virtual_gamepad_button(PadButton::start, true);
        window_frame();
        window->set_virtual_gamepad_button(PadButton::start, false);
        window_frame();
        EXPECT_EQ(engine().time_scale(), paused);
    }
    EXPECT_TRUE(engine().input().gamepad().connected);
}

}  // namespace
}  // namespace nq::test
