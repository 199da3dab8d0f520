/*
 * Feeds made-up key, gamepad and touch states to merge_controls and checks the axes that come
 * back, in some tests after to_flight_input or to_drive_input has turned them into input for a
 * plane or a car. The throttle is a lever with a memory: merge_controls takes its last position
 * and a frame time and returns the new one, so its test feeds the result back in a loop. The
 * steering axes are checked after a single call. Small builders make the states, and empty braces
 * in a call or a table row leave that source at rest.
 */
#include "platform/vehicles/control_axes.h"

#include <gtest/gtest.h>

#include <cmath>

#include <initializer_list>
#include <string>

namespace nq {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Presses the keys without releasing them, so they are all down together.
KeyStates holding(std::initializer_list<Key> keys) {
    KeyStates k;
    for (const Key key : keys) k.apply({key, true});
    return k;
}

// The pad has to be marked as connected, or its sticks count for nothing. The b button is the
// brake.
GamepadState pad(glm::vec2 left, glm::vec2 right = glm::vec2(0.0f), bool b = false) {
    GamepadState g;
    g.connected = true;
    g.left_stick = left;
    g.right_stick = right;
    g.b = b;
    return g;
}

// The throttle bar is left at its default, which means no finger on it, so the lever is not
// touched.
TouchControls touch(glm::vec2 joystick, float rudder = 0.0f, bool brake = false) {
    TouchControls t;
    t.joystick = joystick;
    t.rudder = rudder;
    t.brake = brake;
    return t;
}

// The source goes into the message because the surrounding trace names the row but not which of
// its four inputs failed.
void expect_axes(const ControlAxes& got, const ControlAxes& want, const std::string& source) {
    EXPECT_FLOAT_EQ(got.roll, want.roll) << source;
    EXPECT_FLOAT_EQ(got.pitch, want.pitch) << source;
    EXPECT_FLOAT_EQ(got.yaw, want.yaw) << source;
    EXPECT_FLOAT_EQ(got.forward, want.forward) << source;
    EXPECT_EQ(got.brake, want.brake) << source;
}

TEST(ControlAxes, KeysGamepadAndTouchGiveTheSameAxes) {
    struct Intent {
        const char* name;
        KeyStates arrows, letters;
        GamepadState gamepad;
        TouchControls screen;
        ControlAxes want;  // roll, pitch, yaw, forward, brake are compared
    };
    // One number fills both pitch and forward, because the same up or down control moves the nose
    // in the air and the car on the ground.
    const auto axes = [](float roll, float pitch, float yaw, bool brake = false) {
        ControlAxes a;
        a.roll = roll;
        a.pitch = pitch;
        a.forward = pitch;
        a.yaw = yaw;
        a.brake = brake;
        return a;
    };
    // The diagonal rows ask for full travel on both axes: two keys give (1, 1), and a round stick
    // or joystick pushed to its corner at about 0.707 on each axis has to match. In the last row
    // the stick rests at (0.1, -0.1), a length of about 0.141, which is inside the deadzone of
    // 0.15 and must read as zero.
    const Intent intents[] = {
        {"bank right", holding({Key::right}), holding({Key::d}), pad({1, 0}), touch({1, 0}), axes(1, 0, 0)},
        {"bank left", holding({Key::left}), holding({Key::a}), pad({-1, 0}), touch({-1, 0}), axes(-1, 0, 0)},
        {"climb", holding({Key::up}), holding({Key::w}), pad({0, 1}), touch({0, 1}), axes(0, 1, 0)},
        {"dive", holding({Key::down}), holding({Key::s}), pad({0, -1}), touch({0, -1}), axes(0, -1, 0)},
        {"climbing right turn", holding({Key::up, Key::right}), holding({Key::w, Key::d}),
         pad({0.70710678f, 0.70710678f}), touch({0.70710678f, 0.70710678f}), axes(1, 1, 0)},
        {"rudder left", holding({Key::q}), holding({Key::q}), pad({0, 0}, {-1, 0}), touch({0, 0}, -1), axes(0, 0, -1)},
        {"rudder right", holding({Key::e}), holding({Key::e}), pad({0, 0}, {1, 0}), touch({0, 0}, 1), axes(0, 0, 1)},
        {"brake", holding({Key::space}), holding({Key::space}), pad({0, 0}, {0, 0}, true), touch({0, 0}, 0, true),
         axes(0, 0, 0, true)},
        {"hands off", holding({}), holding({}), pad({0.1f, -0.1f}), touch({0, 0}), axes(0, 0, 0)},
    };
    ControlSettings settings;
    settings.stick_deadzone = 0.15f;
    for (const Intent& i : intents) {
        SCOPED_TRACE(i.name);
        expect_axes(merge_controls(0.0f, i.arrows, {}, {}, kDt, settings), i.want, "arrows");
        expect_axes(merge_controls(0.0f, i.letters, {}, {}, kDt, settings), i.want, "letters");
        expect_axes(merge_controls(0.0f, {}, i.gamepad, {}, kDt, settings), i.want, "gamepad");
        expect_axes(merge_controls(0.0f, {}, {}, i.screen, kDt, settings), i.want, "touch");
    }
}

TEST(ControlAxes, TheSourcePushedFurthestWins) {
    ControlSettings no_deadzone;
    // Without a deadzone the light stick values come through unscaled, so 0.2 in the table is also
    // 0.2 in the result.
    no_deadzone.stick_deadzone = 0.0f;
    struct Case {
        const char* name;
        KeyStates keys;
        GamepadState gamepad;
        TouchControls screen;
        float roll;
    };
    // The winner is found by size, whatever the sign: -0.8 beats 0.5, and -0.6 beats 0.3. Left and
    // right held together add up to 0, which leaves even a stick at 0.2 as the furthest.
    const Case cases[] = {
        {"key over a light touch the other way", holding({Key::right}), {}, touch({-0.4f, 0}), 1.0f},
        {"stick over a lighter touch", {}, pad({-0.8f, 0}), touch({0.5f, 0}), -0.8f},
        {"touch over a lighter stick", {}, pad({0.3f, 0}), touch({-0.6f, 0}), -0.6f},
        {"opposite keys cancel, the stick decides", holding({Key::left, Key::right}), pad({0.2f, 0}), {}, 0.2f},
        {"a disconnected pad counts for nothing",
         {},
         [] {
             // Pushed fully to the right, so it would beat the touch of -0.25 if it were counted.
             GamepadState g = pad({1, 0});
             g.connected = false;
             return g;
         }(),
         touch({-0.25f, 0}),
         -0.25f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(merge_controls(0.0f, c.keys, c.gamepad, c.screen, kDt, no_deadzone).roll, c.roll) << c.name;
}

TEST(ControlAxes, GamepadDeadzoneStillReachesFullDeflection) {
    ControlSettings settings;
    settings.stick_deadzone = 0.2f;
    struct Case {
        glm::vec2 stick;
        glm::vec2 axes;
    };  // axes: roll, forward
    // The deadzone works on the stick's length, and the rest is stretched back to the full range:
    // 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. For (0.6, 0.3) the length is about 0.6708, which gives
    // 0.5885. The larger axis gets that value and the other keeps its ratio of one half, 0.2943.
    // The stick at (0.1, -0.15) has a length of about 0.18 and so still reads as zero.
    const Case cases[] = {
        {{0.15f, 0.0f}, {0.0f, 0.0f}},
        {{0.1f, -0.15f}, {0.0f, 0.0f}},
        {{0.6f, 0.0f}, {0.5f, 0.0f}},
        {{1.0f, 0.0f}, {1.0f, 0.0f}},
        {{0.0f, -1.0f}, {0.0f, -1.0f}},
        {{0.70710678f, 0.70710678f}, {1.0f, 1.0f}},  // a round gate's corner is full on both, like two keys
        {{1.0f, 1.0f}, {1.0f, 1.0f}},                // and so is a square gate's
        {{0.6f, 0.3f}, {0.5885f, 0.2943f}},          // between, the direction is kept
    };
    for (const Case& c : cases) {
        const ControlAxes a = merge_controls(0.0f, {}, pad(c.stick), {}, kDt, settings);
        EXPECT_NEAR(a.roll, c.axes.x, 1e-3f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(a.forward, c.axes.y, 1e-3f) << c.stick.x << "," << c.stick.y;
    }
}

TEST(ControlAxes, ThrottleIsALeverThatStaysWhereItWasLeft) {
    const ControlSettings settings;  // 0.5 a second
    GamepadState trigger = pad({0, 0});
    trigger.right_trigger = 1.0f;
    GamepadState both_triggers = trigger;
    both_triggers.left_trigger = 1.0f;
    TouchControls bar_at_06;
    bar_at_06.throttle_bar = 0.6f;

    // One set of inputs held for some seconds. The phases of a case run in order on the same
    // lever.
    struct Phase {
        KeyStates keys;
        GamepadState gamepad;
        TouchControls screen;
        float seconds;
    };
    struct Case {
        const char* name;
        float start;
        std::vector<Phase> phases;
        float lever;
    };
    // Three seconds at 0.5 a second would move the lever by 1.5, so the ctrl and shift rows run
    // well past 0 and 1 and must stop there. In the last row the bar leaves the lever at 0.6 and
    // half a second of ctrl takes off 0.25, which gives 0.35.
    const Case cases[] = {
        {"shift for a second", 0.0f, {{holding({Key::shift}), {}, {}, 1.0f}}, 0.5f},
        {"right trigger for a second", 0.0f, {{{}, trigger, {}, 1.0f}}, 0.5f},
        {"both triggers cancel", 0.3f, {{{}, both_triggers, {}, 1.0f}}, 0.3f},
        {"ctrl past idle stops at zero", 0.5f, {{holding({Key::ctrl}), {}, {}, 3.0f}}, 0.0f},
        {"shift past full stops at one", 0.8f, {{holding({Key::shift}), {}, {}, 3.0f}}, 1.0f},
        {"bar set, then let go", 0.0f, {{{}, {}, bar_at_06, 0.1f}, {{}, {}, {}, 2.0f}}, 0.6f},
        {"the finger on the bar beats shift", 0.0f, {{holding({Key::shift}), {}, bar_at_06, 1.0f}}, 0.6f},
        {"keys move on from where the bar left it",
         0.0f,
         {{{}, {}, bar_at_06, 0.1f}, {holding({Key::ctrl}), {}, {}, 0.5f}},
         0.35f},
    };
    for (const Case& c : cases) {
        float lever = c.start;
        // The division may land just below a whole number of frames. Rounding keeps 0.1 seconds at
        // 6 frames, where a plain cast could drop one.
        for (const Phase& p : c.phases)
            for (int i = 0; i < static_cast<int>(std::lround(p.seconds / kDt)); ++i)
                lever = merge_controls(lever, p.keys, p.gamepad, p.screen, kDt, settings).throttle;
        // The lever is the sum of many small float steps, so rounding errors add up and an exact
        // match cannot be expected.
        EXPECT_NEAR(lever, c.lever, 1e-4f) << c.name;
    }
}

TEST(ControlAxes, InvertedPitchFlipsTheNoseButNotTheCar) {
    ControlSettings inverted;
    inverted.invert_pitch = true;
    const ControlAxes up = merge_controls(0.0f, holding({Key::up}), {}, {}, kDt, inverted);
    EXPECT_FLOAT_EQ(up.pitch, -1.0f);
    EXPECT_FLOAT_EQ(to_flight_input(up).pitch, -1.0f);
    // The car takes its throttle from the same up key but not from the inverted pitch, so up still
    // drives ahead.
    EXPECT_FLOAT_EQ(to_drive_input(up).throttle, 1.0f);
}

TEST(ControlAxes, SensitivityScalesEveryWayOfSteeringAndNeverPastFullTravel) {
    struct Case {
        float sensitivity;
        float key;
        float half_stick;
    };
    // Sensitivity multiplies the input and the result is capped at 1, so at 1.5 a key stays at 1
    // while half a stick gives 0.75. The 0.1 is raised to 0.25, which makes half a stick 0.125.
    // NaN needs a check of its own, since comparisons with it are false and std::clamp would let
    // it through; it has to act like 1.
    const Case cases[] = {
        {1.0f, 1.0f, 0.5f},          {0.5f, 0.5f, 0.25f},
        {1.5f, 1.0f, 0.75f},         {0.1f, 0.25f, 0.125f},  // held to its least
        {std::nanf(""), 1.0f, 0.5f},                         // a broken value: as set out
    };
    for (const Case& c : cases) {
        ControlSettings s;
        s.sensitivity = c.sensitivity;
        // Without a deadzone half a stick counts as exactly half, so the table shows the effect of
        // the sensitivity alone.
        s.stick_deadzone = 0.0f;
        const ControlAxes keys = merge_controls(0.0f, holding({Key::right, Key::up, Key::e}), {}, {}, kDt, s);
        EXPECT_FLOAT_EQ(keys.roll, c.key) << c.sensitivity;
        EXPECT_FLOAT_EQ(keys.pitch, c.key);
        EXPECT_FLOAT_EQ(keys.yaw, c.key);
        const ControlAxes stick = merge_controls(0.0f, {}, pad({0.0f, -0.5f}), {}, kDt, s);
        EXPECT_NEAR(stick.pitch, -c.half_stick, 1e-5f);
        EXPECT_FLOAT_EQ(stick.drive, -0.5f) << "driving on the ground keeps its own travel";
    }
}

TEST(ControlAxes, CarsDriveFromTheSameControls) {
    GamepadState reverse = pad({0, 0});
    reverse.left_trigger = 1.0f;
    struct Case {
        const char* name;
        KeyStates keys;
        GamepadState gamepad;
        float throttle, steer;
    };
    // Roll and rudder both steer a car, so d and q each give full steer. The trigger that lowers
    // the lever in flight drives a car backwards, and the lever passed in is 0, so the -1 does not
    // come from it.
    const Case cases[] = {
        {"up and right", holding({Key::w, Key::d}), {}, 1.0f, 1.0f},
        {"down and rudder left", holding({Key::down, Key::q}), {}, -1.0f, -1.0f},
        {"left trigger backs up", {}, reverse, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const GroundVehicleInput in = to_drive_input(merge_controls(0.0f, c.keys, c.gamepad, {}, kDt));
        EXPECT_FLOAT_EQ(in.throttle, c.throttle) << c.name;
        EXPECT_FLOAT_EQ(in.steer, c.steer) << c.name;
    }
}

}  // namespace
}  // namespace nq
