// The flight screen follows the plane whatever steers it: the joystick's knob moves with the keys
// and a gamepad as with a finger, and the airspeed shows beside the altitude.
#include "session/gameplay_session.h"

#include "platform/vehicles/flight_controller.h"

#include <cmath>

namespace nq::test {
namespace {

struct FlightReadouts : GameplaySession {
    Joystick& stick() { return *gm().AirpalneJoyStick->get<Joystick>(); }
    FlightController& controller() {
        for (const ObjectHandle& p : gm().AirPlaneFly)
            if (shown(p)) return *p.get()->get<FlightController>();
        ADD_FAILURE() << "no plane in the air";
        return *gm().AirPlaneFly.front().get()->get<FlightController>();
    }
};

TEST_F(FlightReadouts, KnobFollowsKeysGamepadAndFingerAndCentresWhenLetGo) {
    start({1, 2});
    confirm_goal();
    pui().pressDoor();  // the cockpit panel goes, and the stick is free to take
    pui().pressPressure();
    pui().pressStart();
    frames(2);
    ASSERT_TRUE(shown(gm().AirpalneJoyStick));
    EXPECT_EQ(stick().knob(), glm::vec2(0.0f));

    struct Case {
        const char* name;
        Key key;
        GamepadState pad;
        glm::vec2 knob;
    };
    const float corner = std::sqrt(0.5f);
    const Case cases[] = {
        {"left arrow", Key::left, {}, {-1.0f, 0.0f}},
        {"W", Key::w, {}, {0.0f, 1.0f}},
        {"stick right and down", Key::none, {.connected = true, .left_stick = {1.0f, -1.0f}}, {corner, -corner}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.key != Key::none) engine().input().push_key({c.key, true});
        engine().input().set_gamepad(c.pad);
        frames(3);
        EXPECT_NEAR(stick().knob().x, c.knob.x, 0.02f);
        EXPECT_NEAR(stick().knob().y, c.knob.y, 0.02f);
        if (c.key != Key::none) engine().input().push_key({c.key, false});
        engine().input().set_gamepad({});
        frames(2);
        EXPECT_EQ(stick().knob(), glm::vec2(0.0f)) << "let go, the knob is back in the middle";
    }

    // A finger on the stick wins over the keys for the knob, as it is where the finger is.
    engine().input().push_key({Key::left, true});
    app.ui().layout(engine());
    const Widget::Rect r = widget_rect(*gm().AirpalneJoyStick.get());
    engine().input().push_pointer({0, PointerPhase::down, r.centre()});
    engine().input().push_pointer({0, PointerPhase::move, r.centre() + glm::vec2(0.0f, -r.extent().y * 0.4f)});
    frames(2);
    ASSERT_TRUE(stick().held());
    EXPECT_NEAR(stick().knob().x, 0.0f, 0.02f);
    EXPECT_NEAR(stick().knob().y, 0.8f, 0.02f);
}

TEST_F(FlightReadouts, AirspeedShowsBesideTheAltitudeInKilometresAnHour) {
    start({1, 2});
    confirm_goal();
    engine().input().push_key({Key::shift, true});
    seconds(12.0);  // the take-off run and the climb
    const Ref<TextLabel>& readout = controller().airspeed_readout;
    ASSERT_TRUE(readout.alive());
    ASSERT_TRUE(readout.get()->object().shown());
    const FlightSnapshot& s = controller().snapshot();
    EXPECT_GT(s.speed, 20.0f);
    EXPECT_EQ(text(readout), std::to_string(static_cast<int>(std::lround(s.speed * 3.6f))));
    EXPECT_EQ(engine().find("t_altitude")->get<TextLabel>()->text, std::to_string(s.altitude))
        << "the altitude reads as before";
    // It lives in the altitude bar: hidden with it, where the level has no altitude to show.
    gm().AltitudeBar->hide();
    const std::string before = text(readout);
    seconds(1.0);
    EXPECT_FALSE(readout.get()->object().shown());
    EXPECT_EQ(text(readout), before) << "a hidden readout is not written";
}

}  // namespace
}  // namespace nq::test
