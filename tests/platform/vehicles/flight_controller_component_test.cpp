// The flight controller in a small real scene: a plane, the on-screen joystick and throttle bar under
// a canvas, the altitude readout, driven by real key, gamepad and pointer input, one 1/60 s frame at a time.
#include "platform/vehicles/flight_controller.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace nq {
namespace {

// The tests count time in frames of this length, so 60 calls of step() make one second of flight.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kRunway = 1200.0f;  // m
const glm::vec2 kStickCentre{200.0f, 520.0f};
const glm::vec2 kBarCentre{1150.0f, 460.0f};
// SetUp() sizes the bar widget with this length and bar_point() maps values with it, so the two
// must agree. A value of 0.8 gives (0.5 - 0.8) * 300 = -90, which is y = 370, above the bar's
// centre because screen y grows downwards.
constexpr float kBarLength = 300.0f;

// A light trainer, a light twin and a heavy jet.
FlightFigures plane_figures(int which) {
    // Plane 0 keeps the defaults of FlightFigures, and so would a number other than 1 or 2. The
    // branches override only the figures that differ.
    FlightFigures f;
    if (which == 1) {
        f.mass = 4000.0f;
        f.thrust_to_weight = 0.38f;
        f.stall_speed = 30.0f;
        f.max_speed = 90.0f;
        f.gear_height = 1.8f;
    } else if (which == 2) {
        f.mass = 60000.0f;
        f.thrust_to_weight = 0.3f;
        f.stall_speed = 36.0f;
        f.max_speed = 125.0f;
        f.roll_rate = 30.0f;
        f.max_bank = 45.0f;
        f.gear_height = 2.6f;
    }
    return f;
}

// The engine creates the scene objects and the fixture only points at them. build_plane() replaces
// plane, fc and sound together, so a copy of one of these pointers must not be kept across that
// call.
struct FlightScene : ::testing::Test {
    Engine engine;
    UiSystem ui;
    SceneObject* hud = nullptr;
    SceneObject* altitude_bar = nullptr;
    TextLabel* readout = nullptr;
    Joystick* stick = nullptr;
    ScrollBar* bar = nullptr;
    SceneObject* plane = nullptr;
    FlightController* fc = nullptr;
    SoundSource* sound = nullptr;

    // The order matters: widget() hangs its objects under hud, and build_plane() hands the stick
    // and the bar to the controller, so these have to exist first.
    void SetUp() override {
        engine.add_system(&ui);
        hud = &engine.create("hud");
        hud->add<Canvas>();
        stick = &widget("AirpalneJoyStick", kStickCentre, {200.0f, 200.0f}).add<Joystick>();
        bar = &widget("AirplaneBar", kBarCentre, {80.0f, kBarLength}).add<ScrollBar>();
        altitude_bar = &engine.create("AltitudeBar", hud);
        readout = &engine.create("t_altitude", altitude_bar).add<TextLabel>();
        // A text the controller would not write as an altitude, so a test can tell an untouched
        // readout from a written one.
        readout->text = "--";
        build_plane(0);
    }

    // With the anchor at zero, the offset puts the widget's centre in the same window coordinates
    // that finger() sends, so tests can aim straight at kStickCentre or bar_point().
    SceneObject& widget(const char* name, glm::vec2 centre, glm::vec2 size) {
        SceneObject& o = engine.create(name, hud);
        Widget& w = o.add<Widget>();
        w.anchor = {0.0f, 0.0f};
        w.offset = centre;
        w.size = size;
        return o;
    }
    void build_plane(int which) {
        // The old plane goes first, so two controllers never share the stick, the bar and the
        // readout. On the call from SetUp() there is none yet.
        if (plane) plane->destroy();
        plane = &engine.create("plane");
        sound = &plane->add<SoundSource>();
        fc = &plane->add<FlightController>();
        fc->params = flight_params(plane_figures(which));
        fc->joystick = stick->object();
        fc->throttle_bar = bar->object();
        fc->altitude_readout = "t_altitude";
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.frame(kDt);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just under a
    // whole number does not lose one.
    void run(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // As the session does it: a start pose copied from a marker.
    void place(glm::vec3 position, float heading_degrees = 0.0f) {
        SceneObject& marker = engine.create("marker");
        marker.set_position(position);
        marker.set_euler_angles({0.0f, heading_degrees, 0.0f});
        plane->copy_pose_from(marker);
        // The marker is needed only for the copy; the plane holds the pose from here on.
        marker.destroy();
    }
    // Queues one press or release. A key counts as held over the following frames until its
    // release is pushed, so each test has to let go itself.
    void key(Key k, bool down = true) { engine.input().push_key({k, down}); }
    // The id ties down, move and up to one finger, which lets two fingers work different widgets
    // at once.
    void finger(int id, PointerPhase phase, glm::vec2 at) { engine.input().push_pointer({id, phase, at}); }
    // The window point of a bar value (vertical: 1 at the top).
    static glm::vec2 bar_point(float value) { return kBarCentre + glm::vec2(0.0f, (0.5f - value) * kBarLength); }
};

TEST_F(FlightScene, FullThrottleOnTheRunwayLiftsOffWithinItsLength) {
    for (const int which : {0, 1, 2}) {
        SCOPED_TRACE(which);
        build_plane(which);
        key(Key::shift);  // the lever opens at its key rate and stays open
        float lift_off_z = -1.0f;
        // The search gives up after 5400 frames, 90 s of flight. Lift-off happens at positive z
        // because the plane starts at the origin facing +z, so -1 can stand for "not yet".
        for (int f = 0; f < 90 * 60 && lift_off_z < 0.0f; ++f) {
            step();
            if (fc->snapshot().lifted_off) lift_off_z = plane->position().z;
        }
        key(Key::shift, false);
        EXPECT_GT(lift_off_z, 0.0f) << "never left the ground";
        EXPECT_LT(lift_off_z, kRunway);
        // Ten more seconds without touching the stick tell a real climb from a hop that settles
        // back.
        run(10.0f);
        EXPECT_FALSE(fc->snapshot().on_ground);
        EXPECT_GT(fc->snapshot().altitude, 20);
        EXPECT_FLOAT_EQ(fc->snapshot().throttle, 1.0f);
    }
}

TEST_F(FlightScene, InAirStartWithNeutralControlsHoldsRoughlyLevelFlight) {
    place({0.0f, 300.0f, 0.0f}, 90.0f);
    bar->set_value(fc->model().cruise_throttle());  // as the session sets it before the first frame
    step();
    EXPECT_FALSE(fc->snapshot().on_ground);
    EXPECT_NEAR(fc->snapshot().speed, fc->model().approach_speed(), 0.5f);
    EXPECT_GT(plane->position().x, 0.0f) << "flies along its nose (heading 90: +x)";
    run(30.0f);
    EXPECT_NEAR(plane->position().y, 300.0f, 25.0f);
    EXPECT_NEAR(fc->snapshot().speed, fc->model().params().cruise_speed, 0.1f * fc->model().params().cruise_speed);
    // The bank is in radians: 0.05 is a little under 3 degrees.
    EXPECT_LT(std::abs(attitude_of(plane->rotation()).bank), 0.05f);
}

TEST_F(FlightScene, ZeroThrottleDescends) {
    place({0.0f, 300.0f, 0.0f});
    step();
    // The checks below mean something only for a plane that started in the air, so the test stops
    // here otherwise.
    ASSERT_FALSE(fc->snapshot().on_ground);
    run(20.0f);
    // Losing 60 m in 20 s asks for an average sink of at least 3 m/s.
    EXPECT_LT(plane->position().y, 300.0f - 60.0f);
    EXPECT_FLOAT_EQ(fc->snapshot().throttle, 0.0f);
    EXPECT_FALSE(fc->snapshot().stalled) << "the assist glides it down, it does not drop";
}

TEST_F(FlightScene, StartPoseCopiedOntoThePlaneRestartsItThere) {
    place({0.0f, 300.0f, 0.0f});
    // Five seconds at full throttle give the plane speed and a changed pose, which the second
    // start has to wipe out.
    bar->set_value(1.0f);
    run(5.0f);
    // Back onto the runway at gear height, turned round: standing still on its wheels.
    place({50.0f, fc->params.gear_height, 20.0f}, 180.0f);
    step();
    EXPECT_TRUE(fc->snapshot().on_ground);
    // The bar is still fully open, so the one frame may add a little speed. 0.2 m/s in 1/60 s
    // leaves room for an acceleration of 12 m/s².
    EXPECT_LT(fc->snapshot().speed, 0.2f);
    EXPECT_NEAR(plane->position().x, 50.0f, 0.05f);
    EXPECT_LT(plane->forward().z, -0.99f);
    EXPECT_EQ(fc->snapshot().altitude, 0);
}

TEST_F(FlightScene, ThrottleBarShowsTheKeysLeverAndStaysWhereReleased) {
    key(Key::shift);
    run(1.0f);
    key(Key::shift, false);
    // One second of the key opens the lever by half, a rate of 0.5 per second.
    EXPECT_NEAR(bar->value(), 0.5f, 0.02f) << "the bar shows what the key did";
    const float after_keys = bar->value();
    run(1.0f);
    EXPECT_FLOAT_EQ(bar->value(), after_keys) << "a let-go key leaves the lever where it was";

    finger(3, PointerPhase::down, bar_point(0.8f));
    step();
    EXPECT_NEAR(fc->snapshot().throttle, 0.8f, 0.01f) << "the finger sets the lever";
    finger(3, PointerPhase::move, bar_point(0.2f));
    step();
    // The finger lifts one frame after the move and at the same point, so the release itself
    // brings no new value.
    finger(3, PointerPhase::up, bar_point(0.2f));
    run(1.0f);
    EXPECT_NEAR(bar->value(), 0.2f, 0.01f) << "released, the bar stays";
    EXPECT_NEAR(fc->snapshot().throttle, 0.2f, 0.01f);

    key(Key::ctrl);
    // A second is more than enough to close the lever from 0.2, and it stops at exactly zero
    // instead of running below.
    run(1.0f);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f) << "and the keys take it on from there";
}

TEST_F(FlightScene, AltitudeReadoutIsWrittenOnlyWhileShown) {
    place({0.0f, 250.0f, 0.0f});
    bar->set_value(1.0f);
    // Hiding the parent is enough to hide the readout under it.
    altitude_bar->hide();
    run(1.0f);
    EXPECT_EQ(readout->text, "--") << "a hidden readout is not found";
    altitude_bar->show();
    step();
    EXPECT_EQ(readout->text, std::to_string(fc->snapshot().altitude));
    EXPECT_NEAR(fc->snapshot().altitude, 250.0f - fc->params.gear_height, 5.0f);
}

TEST_F(FlightScene, NothingMovesWhilePaused) {
    place({0.0f, 300.0f, 0.0f});
    step();
    const glm::vec3 at = plane->position();
    // Frames keep running at time scale zero. Two seconds of shift would otherwise open the lever
    // fully, so this covers the throttle as well as the motion.
    engine.set_time_scale(0.0f);
    key(Key::shift);
    run(2.0f);
    EXPECT_EQ(plane->position(), at);
    EXPECT_FLOAT_EQ(fc->snapshot().throttle, 0.0f);
}

TEST_F(FlightScene, KeysGamepadAndTouchGiveTheSameAxes) {
    // Wraps a device so the loop below can drive all three alike: hold takes the wanted direction,
    // x for roll and y for pitch.
    struct Source {
        const char* name;
        std::function<void(glm::vec2)> hold, release;
    };
    const Source sources[] = {
        {"keys",
         [&](glm::vec2 d) {
             // Each axis uses an arrow key one way and a letter the other, so both sets of keys
             // are exercised.
             if (d.x > 0) key(Key::right);
             if (d.x < 0) key(Key::a);
             if (d.y > 0) key(Key::up);
             if (d.y < 0) key(Key::s);
         },
         [&](glm::vec2) {
             for (Key k : {Key::right, Key::a, Key::up, Key::s}) key(k, false);
         }},
        {"gamepad",
         [&](glm::vec2 d) {
             GamepadState pad;
             pad.connected = true;
             pad.left_stick = glm::length(d) > 0.0f ? glm::normalize(d) : d;  // a round gate
             engine.input().set_gamepad(pad);
         },
         [&](glm::vec2) { engine.input().set_gamepad({}); }},
        {"touch",
         [&](glm::vec2 d) {  // the finger dragged to the pad's rim in that direction (screen y is down)
             finger(1, PointerPhase::down, kStickCentre);
             const glm::vec2 dir = glm::length(d) > 0.0f ? glm::normalize(d) : d;
             finger(1, PointerPhase::move, kStickCentre + glm::vec2(dir.x, -dir.y) * 100.0f);
         },
         [&](glm::vec2) { finger(1, PointerPhase::up, kStickCentre); }},
    };
    const glm::vec2 intents[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}};
    for (const glm::vec2 d : intents) {
        for (const Source& s : sources) {
            SCOPED_TRACE(std::string(s.name) + " " + std::to_string(d.x) + "," + std::to_string(d.y));
            s.hold(d);
            step();
            // For the intent (1, 1) the pad sends about (0.71, 0.71), while the keys give 1 on
            // both axes. The round range therefore has to be stretched to the square one to pass.
            EXPECT_NEAR(fc->axes().roll, d.x, 1e-4f);
            EXPECT_NEAR(fc->axes().pitch, d.y, 1e-4f);
            s.release(d);
            // The release needs a frame of its own, or the next source would start on top of this
            // one.
            step();
            EXPECT_EQ(fc->axes().roll, 0.0f) << "let go, the axis is back at zero";
            EXPECT_EQ(fc->axes().pitch, 0.0f);
        }
    }
}

TEST_F(FlightScene, TwoFingersDriveTheJoystickAndTheThrottleBarTogether) {
    place({0.0f, 300.0f, 0.0f});
    finger(1, PointerPhase::down, kStickCentre);
    finger(2, PointerPhase::down, bar_point(0.75f));
    finger(1, PointerPhase::move, kStickCentre + glm::vec2(0.0f, -100.0f));  // stick pulled back: nose up
    step();
    EXPECT_NEAR(fc->axes().pitch, 1.0f, 1e-4f);
    EXPECT_NEAR(fc->snapshot().throttle, 0.75f, 0.01f);

    // Both fingers move within the same frame, and each may change only its own widget.
    finger(2, PointerPhase::move, bar_point(0.4f));
    finger(1, PointerPhase::move, kStickCentre + glm::vec2(100.0f, 0.0f));
    step();
    EXPECT_NEAR(fc->axes().roll, 1.0f, 1e-4f);
    EXPECT_NEAR(fc->axes().pitch, 0.0f, 1e-4f);
    EXPECT_NEAR(fc->snapshot().throttle, 0.4f, 0.01f);

    finger(1, PointerPhase::up, kStickCentre);
    step();
    EXPECT_EQ(fc->axes().roll, 0.0f) << "the stick springs back when its finger lifts";
    EXPECT_NEAR(fc->snapshot().throttle, 0.4f, 0.01f) << "while the other finger still holds the bar";
}

TEST_F(FlightScene, HiddenJoystickSteersNothing) {
    // The axes are set before hiding, so there is a deflection that the controller has to ignore.
    stick->set_axes({1.0f, 0.0f});
    stick->object().hide();
    step();
    EXPECT_EQ(fc->axes().roll, 0.0f);
}

TEST_F(FlightScene, EngineSoundFollowsTheThrottleAndStopsWithThePlane) {
    step();
    ASSERT_TRUE(sound->playing());
    EXPECT_TRUE(sound->loop);
    // Taken with the lever closed, as the baseline for the rise in pitch.
    const float idle = sound->pitch;
    bar->set_value(1.0f);
    run(3.0f);
    EXPECT_GT(sound->pitch, idle + 0.3f);
    EXPECT_GT(sound->volume, fc->idle_volume);
    // No frame runs between hiding and the check: the sound has to stop at once.
    plane->hide();
    EXPECT_FALSE(sound->playing());
}

}  // namespace
}  // namespace nq
