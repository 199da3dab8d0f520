#include "platform/vehicles/flight_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace nq {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kRunway = 1200.0f;  // m
constexpr float kDeg = 3.14159265f / 180.0f;

const GroundQuery kFlat = [](float, float) { return 0.0f; };

bool finite(const FlightState& s) {
    const auto ok = [](float v) { return std::isfinite(v); };
    return ok(s.position.x) && ok(s.position.y) && ok(s.position.z) && ok(s.velocity.x) && ok(s.velocity.y) &&
           ok(s.velocity.z) && ok(s.orientation.w) && ok(s.orientation.x) && ok(s.orientation.y) &&
           ok(s.orientation.z) && ok(s.body_rates.x) && ok(s.body_rates.y) && ok(s.body_rates.z) && ok(s.airspeed) &&
           ok(s.angle_of_attack);
}

// Steps `seconds` of flight at 1/60 s, calling `each(state)` after every step.
template <class Each>
void fly(const FlightModel& m, FlightState& s, const FlightInput& in, float seconds, Each each,
         const GroundQuery& ground = kFlat) {
    const int steps = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < steps; ++i) {
        m.step(s, in, kDt, ground);
        each(s);
    }
}
void fly(const FlightModel& m, FlightState& s, const FlightInput& in, float seconds) {
    fly(m, s, in, seconds, [](const FlightState&) {});
}

class EveryPlane : public ::testing::TestWithParam<int> {
protected:
    FlightModel model{plane_params(GetParam())};
    const FlightParams& p() const { return model.params(); }
};
INSTANTIATE_TEST_SUITE_P(Planes, EveryPlane, ::testing::Range(0, plane_count));

TEST_P(EveryPlane, LiftsOffWithinTheRunwayAndClimbsAway) {
    struct TakeOff { const char* how; float throttle; float pull; };
    const TakeOff styles[] = {{"full throttle, hands off", 1.0f, 0.0f}, {"some power, stick pulled", 0.8f, 1.0f}};
    for (const TakeOff& style : styles) {
        SCOPED_TRACE(style.how);
        FlightState s = model.parked({0.0f, 0.0f}, 0.0f, kFlat);
        FlightInput in;
        in.throttle = style.throttle;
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
    fly(model, s, in, 40.0f, [&](const FlightState& st) { min_x = std::min(min_x, st.position.x); });
    EXPECT_NEAR(s.position.y, 500.0f, 10.0f);
    // A right turn heads off towards -x; the circle is about twice the level-turn radius across.
    EXPECT_NEAR(-min_x, 2.0f * model.level_turn_radius(p().cruise_speed), 0.3f * model.level_turn_radius(p().cruise_speed));
}

TEST_P(EveryPlane, ClosedThrottleGlidesDownWithoutStalling) {
    FlightState s = model.flying({0.0f, 800.0f, 0.0f}, 0.0f, p().cruise_speed);
    const FlightInput idle;
    bool stalled = false;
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
    EXPECT_NEAR(s.velocity.y, 0.0f, 1.0f);
}

TEST_P(EveryPlane, StallDropsTheNoseAndRecovers) {
    for (const float pull : {0.0f, 1.0f}) {
        SCOPED_TRACE(pull > 0.0f ? "stick held back" : "stick let go");
        const float speed = 0.6f * model.stall_speed();
        FlightState s = model.flying({0.0f, 800.0f, 0.0f}, 0.0f, speed);
        s.orientation = orientation_from(0.0f, 40.0f * kDeg);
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
            in.brake = true;
        }
    });
    EXPECT_EQ(touchdowns, 1);
    EXPECT_LT(s.sink_rate, 2.5f);
    EXPECT_LT(std::abs(s.touchdown_bank), 3.0f * kDeg);
    EXPECT_GT(s.touchdown_speed, model.stall_speed() * 0.9f);
    EXPECT_TRUE(s.on_ground);
    EXPECT_EQ(s.airspeed, 0.0f);
    EXPECT_LT(s.position.z - touchdown_z, kRunway);
    EXPECT_NEAR(s.position.y, p().gear_height, 1e-4f);
}

TEST(FlightModel, RightStickTurnsRightInTheAirAndOnTheGround) {
    const FlightModel model(plane_params(0));
    // Facing +z with y up, the right-hand side is -x.
    FlightState air = model.flying({0.0f, 500.0f, 0.0f}, 0.0f, model.params().cruise_speed);
    FlightInput in;
    in.throttle = model.cruise_throttle();
    in.roll = 1.0f;
    fly(model, air, in, 3.0f);
    EXPECT_LT(air.position.x, -5.0f);
    EXPECT_GT(attitude_of(air.orientation).bank, 0.0f);

    FlightState rudder = model.flying({0.0f, 500.0f, 0.0f}, 0.0f, model.params().cruise_speed);
    in.roll = 0.0f;
    in.yaw = 1.0f;
    fly(model, rudder, in, 3.0f);
    EXPECT_LT(attitude_of(rudder.orientation).heading, -5.0f * kDeg);

    FlightState taxi = model.parked({0.0f, 0.0f}, 0.0f, kFlat);
    in = FlightInput{};
    in.throttle = 0.3f;
    in.roll = 1.0f;
    fly(model, taxi, in, 8.0f);
    EXPECT_TRUE(taxi.on_ground);
    EXPECT_LT(taxi.position.x, -2.0f);
}

TEST(FlightModel, WheelsStayDownUntilThePilotAsksToFly) {
    const FlightModel model(plane_params(3));
    FlightState s = model.parked({5.0f, 7.0f}, 1.0f, kFlat);
    FlightInput in;
    in.pitch = 1.0f;  // pulling back at a standstill lifts nothing
    fly(model, s, in, 5.0f);
    EXPECT_TRUE(s.on_ground);
    EXPECT_FLOAT_EQ(s.position.x, 5.0f);
    EXPECT_FLOAT_EQ(s.position.z, 7.0f);
    // Without a pull and short of full throttle the wheels stay down, however fast it rolls.
    in.pitch = 0.0f;
    in.throttle = 0.85f;
    bool left_ground = false;
    fly(model, s, in, 40.0f, [&](const FlightState& st) { left_ground = left_ground || !st.on_ground; });
    EXPECT_FALSE(left_ground);
    EXPECT_GT(s.airspeed, model.params().rotation_speed);
}

TEST(FlightModel, LongFramesFlyTheSameAsShortOnes) {
    const FlightModel model(plane_params(9));
    const auto take_off_distance = [&](float dt) {
        FlightState s = model.parked({0.0f, 0.0f}, 0.0f, kFlat);
        FlightInput in;
        in.throttle = 1.0f;
        for (int i = 0; i < static_cast<int>(60.0f / dt) && !s.lifted_off; ++i) model.step(s, in, dt, kFlat);
        return s.position.z;
    };
    const float at60 = take_off_distance(1.0f / 60.0f);
    EXPECT_NEAR(take_off_distance(1.0f / 15.0f), at60, 0.03f * at60);
    EXPECT_NEAR(take_off_distance(1.0f / 24.0f), at60, 0.03f * at60);
}

TEST(FlightModel, AltitudeReadoutIsWholeMetresOfWheelClearance) {
    const FlightModel model(plane_params(2));
    const GroundQuery hill = [](float x, float) { return x > 0.0f ? 50.0f : 0.0f; };
    struct Case { glm::vec3 position; int shown; };
    const float gear = model.params().gear_height;
    const Case cases[] = {
        {{-10.0f, gear, 0.0f}, 0},            // on the runway
        {{-10.0f, gear + 123.4f, 0.0f}, 123},
        {{-10.0f, gear + 123.6f, 0.0f}, 124},
        {{10.0f, gear + 123.6f, 0.0f}, 74},   // over the hill
        {{10.0f, 20.0f, 0.0f}, 0},            // below the hill's top never reads negative
    };
    for (const Case& c : cases) {
        FlightState s = model.flying(c.position, 0.0f, 40.0f);
        EXPECT_EQ(model.altitude_above_ground(s, hill), c.shown) << c.position.x << "," << c.position.y;
    }
    EXPECT_EQ(model.altitude_above_ground(model.parked({3.0f, 3.0f}, 0.0f, hill), hill), 0);
}

TEST(FlightModel, PlaneIndexOutOfRangeClampsToTheTable) {
    EXPECT_EQ(&plane_params(-3), &plane_params(0));
    EXPECT_EQ(&plane_params(57), &plane_params(plane_count - 1));
    for (int i = 1; i < plane_count; ++i) EXPECT_GT(plane_params(i).max_speed, plane_params(i - 1).max_speed) << i;
}

TEST(FlightModel, WildInputsFrameTimesAndGroundNeverMakeNaN) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const float extremes[] = {-1.0f, 0.0f, 1.0f, -1e9f, 1e9f, inf, -inf, nan, 0.5f, -0.3f};
    const float frame_times[] = {1.0f / 60.0f, 1.0f / 15.0f, 0.0f, -1.0f, nan, inf, 1e-7f, 1.0f, 1.0f / 30.0f};
    // Cliffs, a ground that sometimes has nothing to say, and a sea far below.
    const GroundQuery rough = [](float x, float z) {
        if (std::fmod(std::abs(x + z), 97.0f) < 1.0f) return nan;
        return std::fmod(std::abs(x), 200.0f) < 100.0f ? 30.0f : -5.0f;
    };
    std::mt19937 rng(20240611u);
    const auto pick = [&](const auto& table) { return table[rng() % std::size(table)]; };
    for (int plane = 0; plane < plane_count; ++plane) {
        const FlightModel model(plane_params(plane));
        FlightState s = plane % 2 ? model.parked({0.0f, 0.0f}, 0.0f, rough)
                                  : model.flying({0.0f, 300.0f, 0.0f}, 0.3f, model.params().cruise_speed);
        for (int i = 0; i < 3000; ++i) {
            FlightInput in;
            in.throttle = pick(extremes);
            in.pitch = pick(extremes);
            in.roll = pick(extremes);
            in.yaw = pick(extremes);
            in.brake = rng() % 2;
            model.step(s, in, pick(frame_times), rough);
            ASSERT_TRUE(finite(s)) << "plane " << plane << " step " << i;
            if (i % 500 == 499 && s.on_ground) s = model.flying({s.position.x, 400.0f, s.position.z}, 1.0f, 5.0f);
        }
    }
}

}  // namespace
}  // namespace nq
