// Every plane the game ships flies as a first-time player expects, by its own figures: it lifts off
// within the runway, holds its height and its wings level with the stick let go, glides without
// stalling, reaches its top speed, recovers from a stall and lands.
#include "content/planes/plane_record.h"
#include "platform/vehicles/flight_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nq {
namespace {

// Flies each built-in plane's model through take-off, cruise, turn, glide, stall and landing in
// fixed time steps, and compares the outcome with limits drawn mostly from that plane's own
// parameters. The fixture builds one FlightModel for the plane index under test. A test makes a
// FlightState with parked or flying, fills in a FlightInput and hands both to fly, which changes
// the state in place. The callback given to fly sees the state after each step, which is how brief
// events and extremes are caught, and in some tests it also sets the controls for the next step.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kRunway = 1200.0f;  // m
// Attitude angles are compared in radians, so limits written in degrees are multiplied by this: 20
// becomes about 0.349.
constexpr float kDeg = 3.14159265f / 180.0f;

const GroundQuery kFlat = [](float, float) { return 0.0f; };

// Steps `seconds` of flight at 1/60 s, calling `each(state)` after every step.
template <class Each>
void fly(const FlightModel& m, FlightState& s, const FlightInput& in, float seconds, Each each,
         const GroundQuery& ground = kFlat) {
    // Rounded, not truncated, because the float quotient can land just under a whole number: 1.5 s
    // must give 90 steps, not 89.
    const int steps = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < steps; ++i) {
        m.step(s, in, kDt, ground);
        // `in` is held by reference, so a callback that writes to the caller's FlightInput steers
        // the next step; with a copy the controls would stay frozen.
        each(s);
    }
}
void fly(const FlightModel& m, FlightState& s, const FlightInput& in, float seconds) {
    fly(m, s, in, seconds, [](const FlightState&) {});
}

class EveryPlane : public ::testing::TestWithParam<int> {
protected:
    FlightModel model{flight_params(builtin_planes()[static_cast<std::size_t>(GetParam())].flight)};
    const FlightParams& p() const { return model.params(); }
};
// Range leaves out its end, so the indices run from 0 to size - 1, and a plane added to the
// built-in list is tested with no change here.
INSTANTIATE_TEST_SUITE_P(Planes, EveryPlane, ::testing::Range(0, static_cast<int>(builtin_planes().size())));

TEST_P(EveryPlane, LiftsOffWithinTheRunwayAndClimbsAway) {
    struct TakeOff {
        const char* how;
        float throttle;
        float pull;
    };
    const TakeOff styles[] = {{"full throttle, hands off", 1.0f, 0.0f}, {"some power, stick pulled", 0.8f, 1.0f}};
    for (const TakeOff& style : styles) {
        SCOPED_TRACE(style.how);
        FlightState s = model.parked({0.0f, 0.0f}, 0.0f, kFlat);
        FlightInput in;
        in.throttle = style.throttle;
        // -1 stands for "not lifted off yet". The run starts at z = 0 and heads towards +z, so the
        // z kept at the first lifted-off step is also the length of the ground run.
        float lift_off_z = -1.0f;
        int touchdowns = 0;
        fly(model, s, in, 60.0f, [&](const FlightState& st) {
            if (st.lifted_off && lift_off_z < 0.0f) lift_off_z = st.position.z;
            if (st.touched_down) ++touchdowns;
            // The pilot pulls only once the nose may rise, and lets go once airborne.
            in.pitch = !st.on_ground || st.airspeed < p().rotation_speed ? 0.0f : style.pull;
        });
        EXPECT_GT(lift_off_z, 0.0f) << "never left the ground";
        EXPECT_LT(lift_off_z, kRunway);
        EXPECT_EQ(touchdowns, 0) << "bounced back onto the runway";
        EXPECT_FALSE(s.on_ground);
        EXPECT_GE(model.altitude_above_ground(s, kFlat), 25);
    }
}

TEST_P(EveryPlane, NeutralStickAtCruiseHoldsLevelFlight) {
    FlightState s = model.flying({0.0f, 500.0f, 0.0f}, 0.0f, p().cruise_speed);
    FlightInput in;
    in.throttle = model.cruise_throttle();
    fly(model, s, in, 10.0f);
    EXPECT_NEAR(s.position.y, 500.0f, 3.0f);
    EXPECT_NEAR(s.airspeed, p().cruise_speed, 0.05f * p().cruise_speed);
}

TEST_P(EveryPlane, LetGoStickLevelsTheWingsAndTheClimb) {
    FlightState s = model.flying({0.0f, 500.0f, 0.0f}, 0.0f, p().cruise_speed);
    FlightInput in;
    in.throttle = model.cruise_throttle();
    in.roll = 1.0f;
    in.pitch = 1.0f;
    fly(model, s, in, 1.5f);
    // Asserted first because a plane that had never banked would pass the levelling check below
    // without proving anything.
    ASSERT_GT(attitude_of(s.orientation).bank, 20.0f * kDeg);
    in.roll = in.pitch = 0.0f;
    fly(model, s, in, 12.0f);
    EXPECT_NEAR(attitude_of(s.orientation).bank, 0.0f, 3.0f * kDeg);
    EXPECT_NEAR(s.velocity.y, 0.0f, 1.5f) << "still climbing or sinking";
    EXPECT_FALSE(s.stalled);
}

TEST_P(EveryPlane, BankedTurnWithNeutralPitchKeepsItsHeight) {
    FlightState s = model.flying({0.0f, 500.0f, 0.0f}, 0.0f, p().cruise_speed);
    FlightInput in;
    in.throttle = model.cruise_throttle();
    in.roll = 1.0f;
    float min_x = 0.0f;
    // Starting at x = 0 and heading along +z, the plane is farthest to the side after half a
    // circle, so the smallest x is minus the diameter. The 40 s must cover that half turn, or only
    // part of the circle would be measured.
    fly(model, s, in, 40.0f, [&](const FlightState& st) { min_x = std::min(min_x, st.position.x); });
    EXPECT_NEAR(s.position.y, 500.0f, 10.0f);
    // A right turn heads off towards -x; the circle is about twice the level-turn radius across.
    EXPECT_NEAR(-min_x, 2.0f * model.level_turn_radius(p().cruise_speed),
                0.3f * model.level_turn_radius(p().cruise_speed));
}

TEST_P(EveryPlane, ClosedThrottleGlidesDownWithoutStalling) {
    FlightState s = model.flying({0.0f, 800.0f, 0.0f}, 0.0f, p().cruise_speed);
    const FlightInput idle;
    bool stalled = false;
    // Kept over the whole glide, since a stall that had already recovered would not show in the
    // final state.
    fly(model, s, idle, 30.0f, [&](const FlightState& st) { stalled = stalled || st.stalled; });
    EXPECT_LT(s.position.y, 800.0f - 60.0f);
    EXPECT_FALSE(stalled);
    EXPECT_GT(s.airspeed, model.stall_speed());
}

TEST_P(EveryPlane, FullThrottleLevelSpeedIsTheTopSpeed) {
    FlightState s = model.flying({0.0f, 800.0f, 0.0f}, 0.0f, p().cruise_speed);
    FlightInput in;
    in.throttle = 1.0f;
    fly(model, s, in, 120.0f);
    EXPECT_NEAR(s.airspeed, p().max_speed, 0.04f * p().max_speed);
    // A climb rate near zero makes this a level speed; one gained in a dive would not count.
    EXPECT_NEAR(s.velocity.y, 0.0f, 1.0f);
}

TEST_P(EveryPlane, StallDropsTheNoseAndRecovers) {
    for (const float pull : {0.0f, 1.0f}) {
        SCOPED_TRACE(pull > 0.0f ? "stick held back" : "stick let go");
        const float speed = 0.6f * model.stall_speed();
        FlightState s = model.flying({0.0f, 800.0f, 0.0f}, 0.0f, speed);
        s.orientation = orientation_from(0.0f, 40.0f * kDeg);
        // Body +z is the nose, so the velocity is turned to point along it: the plane starts out
        // climbing at 40 degrees with 0.6 of its stall speed. The rotation leaves the length of
        // the velocity unchanged.
        s.velocity = s.orientation * glm::vec3(0.0f, 0.0f, speed);
        FlightInput in;
        in.throttle = 0.3f;
        in.pitch = pull;
        bool was_stalled = false;
        float lowest_pitch = 90.0f * kDeg;
        fly(model, s, in, 3.0f, [&](const FlightState& st) {
            was_stalled = was_stalled || st.stalled;
            lowest_pitch = std::min(lowest_pitch, attitude_of(st.orientation).pitch);
        });
        EXPECT_TRUE(was_stalled);
        EXPECT_LT(lowest_pitch, -5.0f * kDeg) << "the nose stayed up";
        in.pitch = 0.0f;
        fly(model, s, in, 15.0f);
        EXPECT_FALSE(s.stalled);
        EXPECT_GT(s.airspeed, model.stall_speed());
        EXPECT_FALSE(s.on_ground);
    }
}

TEST_P(EveryPlane, GentleApproachTouchesDownAndBrakesToAStop) {
    FlightState s = model.flying({0.0f, 40.0f, -1000.0f}, 0.0f, model.approach_speed());
    FlightInput in;
    in.throttle = 0.1f;
    int touchdowns = 0;
    float touchdown_z = 0.0f;
    fly(model, s, in, 120.0f, [&](const FlightState& st) {
        if (st.touched_down) {
            ++touchdowns;
            touchdown_z = st.position.z;
            in = FlightInput{};
            // The reset above drops the approach throttle; the brake acts from the step after the
            // contact.
            in.brake = true;
        }
    });
    EXPECT_EQ(touchdowns, 1);
    EXPECT_LT(s.sink_rate, 2.5f);
    EXPECT_LT(std::abs(s.touchdown_bank), 3.0f * kDeg);
    // Read once the plane has stopped, so it holds only if the state keeps the speed of the
    // touchdown.
    EXPECT_GT(s.touchdown_speed, model.stall_speed() * 0.9f);
    EXPECT_TRUE(s.on_ground);
    EXPECT_EQ(s.airspeed, 0.0f);
    EXPECT_LT(s.position.z - touchdown_z, kRunway);
    // The position is not at the wheels: at rest it stands gear_height above the ground, which is
    // at 0.
    EXPECT_NEAR(s.position.y, p().gear_height, 1e-4f);
}

}  // namespace
}  // namespace nq
