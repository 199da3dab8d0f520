// The flight controls through the window's own event queue: key events pushed into SDL and a virtual
// game controller's sticks, trigger and buttons reach the plane as the README's table says, the
// same way the game's window loop hands them on; a key event or the controller's Start pauses and
// resumes the flight.
#include "session/gameplay_session.h"

#include "content/gameplay/camera_views.h"
#include "platform/vehicles/flight_controller.h"
#include "platform/window/sdl_window.h"

#include <memory>

namespace nq::test {
namespace {

using Axis = SdlWindow::PadAxis;

struct WindowControls : GameplaySession {
    std::unique_ptr<SdlWindow> window;

    void SetUp() override {
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        std::string why;
        window = SdlWindow::open(o, &why);
        if (!window) GTEST_SKIP() << "no display (run under scripts/test, which starts Xvfb): " << why;
    }
    // Frames of the window loop: the window's input into the engine, then the frame.
    void window_frames(int n) {
        for (int i = 0; i < n; ++i) {
            WindowInput in = window->poll();
            for (AppEvent e : in.app) {
                if (e == AppEvent::away) engine().player_away();
                if (e == AppEvent::background) engine().set_background(true);
                if (e == AppEvent::foreground) engine().set_background(false);
            }
            for (const auto& k : in.keys) engine().input().push_key(k);
            engine().input().set_gamepad(in.gamepad);
            frames(1);
        }
    }
    FlightController& plane() {
        for (FlightController* f : engine().find_all<FlightController>())
            if (f->active()) return *f;
        return *engine().find_all<FlightController>().front();
    }
};

TEST_F(WindowControls, KeysAndAVirtualControllerFlyThePlane) {
    start({1, 3});  // the approach: in the air once started
    confirm_goal();
    for (const Ref<Button>* b : {&pui().DoorBtn, &pui().PressureBtn, &pui().StartButton}) tap(*b);
    FlightController& fc = plane();
    ASSERT_TRUE(fc.active());

    struct KeyCase {
        Key key;
        float ControlAxes::*axis;
        float want;
    };
    for (const KeyCase c : {KeyCase{Key::right, &ControlAxes::roll, 1.0f}, KeyCase{Key::w, &ControlAxes::pitch, 1.0f},
                            KeyCase{Key::q, &ControlAxes::yaw, -1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        window->push_key(c.key, true);
        window_frames(2);
        EXPECT_EQ(fc.axes().*c.axis, c.want);
        window->push_key(c.key, false);
        window_frames(2);
        EXPECT_EQ(fc.axes().*c.axis, 0.0f) << "let go";
    }

    ASSERT_TRUE(window->attach_virtual_gamepad()) << "SDL made no virtual game controller";
    window_frames(2);
    ASSERT_TRUE(engine().input().gamepad().connected);
    EXPECT_EQ(fc.axes().roll, 0.0f) << "a controller at rest steers nothing";
    const float lever = fc.snapshot().throttle;
    window_frames(30);
    EXPECT_NEAR(fc.snapshot().throttle, lever, 0.01f) << "nor moves the lever";

    struct StickCase {
        Axis axis;
        float value;
        float ControlAxes::*moves;
        float want;
    };
    for (const StickCase c : {StickCase{Axis::left_x, -1.0f, &ControlAxes::roll, -1.0f},
                              StickCase{Axis::left_y, -1.0f, &ControlAxes::pitch, -1.0f},
                              StickCase{Axis::right_x, 1.0f, &ControlAxes::yaw, 1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        window->set_virtual_gamepad_axis(c.axis, c.value);
        window_frames(2);
        EXPECT_NEAR(fc.axes().*c.moves, c.want, 0.01f);
        window->set_virtual_gamepad_axis(c.axis, 0.0f);
        window_frames(2);
        EXPECT_EQ(fc.axes().*c.moves, 0.0f);
    }

    // The left trigger pulls the lever back, at the rate a key held does.
    window->set_virtual_gamepad_axis(Axis::left_trigger, 1.0f);
    window_frames(30);
    window->set_virtual_gamepad_axis(Axis::left_trigger, 0.0f);
    window_frames(1);
    EXPECT_NEAR(fc.snapshot().throttle, lever - 0.25f, 0.03f);

    window->set_virtual_gamepad_button(PadButton::b, true);
    window_frames(2);
    EXPECT_TRUE(fc.axes().brake);
    window->set_virtual_gamepad_button(PadButton::b, false);
    window_frames(2);
    EXPECT_FALSE(fc.axes().brake);

    CameraViews& views = *engine().find_all<CameraViews>().front();
    window->set_virtual_gamepad_button(PadButton::y, true);
    window_frames(1);
    window->set_virtual_gamepad_button(PadButton::y, false);
    window_frames(1);
    EXPECT_EQ(views.view(), CameraViews::View::cockpit) << "Y changes the view";
}

TEST_F(WindowControls, KeyEventsAndTheControllersStartPauseAndResumeTheFlight) {
    start({1, 2});
    confirm_goal();
    // Each key has to pause and then resume, which leaves the game running for the next one. The
    // plane has not been started, so pausing does not depend on that.
    for (Key k : {Key::escape, Key::p}) {
        window->push_key(k, true);
        window_frames(1);
        window->push_key(k, false);
        window_frames(1);
        EXPECT_EQ(engine().time_scale(), 0.0f) << static_cast<int>(k);
        // Here down and up reach the engine in the same frame, unlike the first press. A quick tap
        // between two polls must still count as a press.
        window->push_key(k, true);
        window->push_key(k, false);
        window_frames(1);
        EXPECT_EQ(engine().time_scale(), 1.0f) << static_cast<int>(k);
    }

    ASSERT_TRUE(window->attach_virtual_gamepad()) << "SDL made no virtual game controller";
    window_frames(1);
    // The expected time scale after each press of Start: the first pauses, the second resumes.
    // Down and up get a frame each because the controller is handed on as a state, not as events.
    for (float paused : {0.0f, 1.0f}) {
        window->set_virtual_gamepad_button(PadButton::start, true);
        window_frames(1);
        window->set_virtual_gamepad_button(PadButton::start, false);
        window_frames(1);
        EXPECT_EQ(engine().time_scale(), paused);
    }
    EXPECT_TRUE(engine().input().gamepad().connected);
}

// A player who is not there: another window takes the focus, the window is minimised, or the
// controller in use is unplugged; each pauses the level being flown, and a controller plugged in
// again works at once and resumes it with Start.
TEST_F(WindowControls, LosingTheFocusMinimisingOrUnpluggingTheControllerPausesTheLevel) {
    start({1, 2});
    confirm_goal();
    window_frames(2);
    ASSERT_EQ(engine().time_scale(), 1.0f);
    auto resume = [&] {
        window->push_key(Key::escape, true);
        window->push_key(Key::escape, false);
        window_frames(1);
        ASSERT_EQ(engine().time_scale(), 1.0f);
        ASSERT_FALSE(shown(pui().PausePannel));
    };
    window->push_focus_lost();
    window_frames(1);
    EXPECT_EQ(engine().time_scale(), 0.0f);
    EXPECT_TRUE(shown(pui().PausePannel));
    window->push_focus_lost();  // again while paused: stays paused, one pause
    window_frames(1);
    EXPECT_TRUE(shown(pui().PausePannel));
    resume();

    window->push_minimised();
    window_frames(1);
    engine().set_background(false);  // restored
    window_frames(1);
    EXPECT_EQ(engine().time_scale(), 0.0f) << "back from the taskbar to the pause panel";
    resume();

    ASSERT_TRUE(window->attach_virtual_gamepad());
    window_frames(2);
    ASSERT_TRUE(engine().input().gamepad().connected);
    window->detach_virtual_gamepad();
    window_frames(2);
    EXPECT_FALSE(engine().input().gamepad().connected);
    EXPECT_EQ(engine().time_scale(), 0.0f) << "the controller went: paused";
    ASSERT_TRUE(window->attach_virtual_gamepad()) << "plugged in again mid-game";
    window_frames(2);
    window->set_virtual_gamepad_button(PadButton::start, true);
    window_frames(1);
    window->set_virtual_gamepad_button(PadButton::start, false);
    window_frames(1);
    EXPECT_EQ(engine().time_scale(), 1.0f) << "its Start resumes";
}

// The pause panel by the controller alone: the D-pad shows and moves the focus, A presses, B resumes.
TEST_F(WindowControls, TheControllersDpadAndButtonsWorkThePausePanel) {
    start({1, 2});
    confirm_goal();
    ASSERT_TRUE(window->attach_virtual_gamepad());
    window_frames(2);
    auto pad = [&](PadButton b) {
        window->set_virtual_gamepad_button(b, true);
        window_frames(1);
        window->set_virtual_gamepad_button(b, false);
        window_frames(1);
    };
    auto dpad_down = [&] {
        window->set_virtual_gamepad_dpad(0, -1);
        window_frames(1);
        window->set_virtual_gamepad_dpad(0, 0);
        window_frames(1);
    };
    pad(PadButton::start);
    ASSERT_TRUE(shown(pui().PausePannel));
    dpad_down();  // shows the focus
    ASSERT_NE(app.ui().focused(), nullptr);
    const std::string first = app.ui().focused()->object().name();
    dpad_down();
    ASSERT_NE(app.ui().focused(), nullptr);
    EXPECT_NE(app.ui().focused()->object().name(), first) << "moved down the panel";
    pad(PadButton::b);
    EXPECT_FALSE(shown(pui().PausePannel)) << "B resumes";
    EXPECT_EQ(engine().time_scale(), 1.0f);
    pad(PadButton::start);
    ASSERT_TRUE(shown(pui().PausePannel));
    // Down to MENU (the focus stays where it was), then A: back to the menu.
    dpad_down();
    dpad_down();
    ASSERT_NE(app.ui().focused(), nullptr);
    EXPECT_EQ(app.ui().focused()->object().name(), "menu_button");
    pad(PadButton::a);
    frames(2);
    EXPECT_EQ(engine().scene_name(), "GameMenu") << "A pressed MENU";
}

}  // namespace
}  // namespace nq::test
