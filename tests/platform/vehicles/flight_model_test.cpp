/*
 * Flies the flight model on its own, without an engine or a scene. A test turns a set of
 * FlightFigures into parameters, builds a FlightModel from them and takes a start state from
 * parked() or flying(). The motion lives in that FlightState, which the test owns and step()
 * advances, so one model can serve several flights. fly() repeats the step at 1/60 s and shows the
 * state to a callback, which catches events that are over by the end. turn() builds on it and
 * reduces a manoeuvre to a few numbers, so tests can compare one set of control inputs with
 * another.
 */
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

// A ground query gives the ground height at x and z. With zero everywhere, position.y is also the
// height above the ground.
const GroundQuery kFlat = [](float, float) { return 0.0f; };

// Planes across the range the flight model serves: a light trainer, an agile aerobat, a heavy
// airliner and a fast jet.
FlightFigures trainer() { return {}; }
// The figures are given by position, so they follow the member order of FlightFigures. Moving or
// inserting a member there would shift the values in these three planes.
FlightFigures aerobat() { return {750, 0.6f, 24, 85, 5.0f, 0.25f, 1.4f, 150, 45, 25, 70, 7.0f, 1.1f, 0.7f, 4.5f}; }
FlightFigures airliner() { return {40000, 0.3f, 35, 118, 4.6f, 0.25f, 1.4f, 38, 16, 9, 45, 2.8f, 2.3f, 0.4f, 4.5f}; }
FlightFigures fast_jet() { return {11000, 0.85f, 48, 155, 4.2f, 0.15f, 1.2f, 200, 48, 25, 70, 8.0f, 2.0f, 0.5f, 6.0f}; }

// Looks at each component separately, because a single NaN would spread through the state in later
// steps.
bool finite(const FlightState& s) {
    const auto ok = [](float v) { return std::isfinite(v); };
    return ok(s.position.x) && ok(s.position.y) && ok(s.position.z) && ok(s.velocity.x) && ok(s.velocity.y) &&
        ok(s.velocity.z) && ok(s.orientation.w) && ok(s.orientation.x) && ok(s.orientation.y) && ok(s.orientation.z) &&
        ok(s.body_rates.x) && ok(s.body_rates.y) && ok(s.body_rates.z) && ok(s.airspeed) && ok(s.angle_of_attack);
}

// Steps `seconds` of flight at 1/60 s, calling `each(state)` after every step.
template <class Each>
void fly(const FlightModel& m, FlightState& s, const FlightInput& in, float seconds, Each each,
         const GroundQuery& ground = kFlat) {
    // Rounds because the division in float can land just below a whole number, and a plain cast
    // would then drop a step.
    const int steps = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < steps; ++i) {
        m.step(s, in, kDt, ground);
        each(s);
    }
}
// For tests that care only about the end state: flat ground and a callback that does nothing.
void fly(const FlightModel& m, FlightState& s, const FlightInput& in, float seconds) {
    fly(m, s, in, seconds, [](const FlightState&) {});
}

TEST(FlightModel, FiguresSetTheStallTheCruiseAndTheRates) {
    for (const FlightFigures& f : {trainer(), aerobat(), airliner(), fast_jet()}) {
        SCOPED_TRACE(f.mass);
        const FlightModel model(flight_params(f));
        const FlightParams& p = model.params();
        // The stall speed gets a 1% margin, while the speeds below must match to float precision.
        // For the aerobat these are a cruise of 0.75 * 85 = 63.75 m/s and a rotation speed of 1.2
        // * 24 = 28.8 m/s.
        EXPECT_NEAR(model.stall_speed(), f.stall_speed, 0.01f * f.stall_speed);
        EXPECT_FLOAT_EQ(p.max_speed, f.max_speed);
        EXPECT_FLOAT_EQ(p.cruise_speed, 0.75f * f.max_speed);
        EXPECT_FLOAT_EQ(p.rotation_speed, 1.2f * f.stall_speed);
        // Figures give angles in degrees and parameters hold radians: 150 degrees a second becomes
        // about 2.618.
        EXPECT_NEAR(p.roll_rate, f.roll_rate * kDeg, 1e-5f);
        EXPECT_NEAR(p.max_bank, f.max_bank * kDeg, 1e-5f);
        EXPECT_FLOAT_EQ(p.gear_height, f.gear_height);
        EXPECT_GT(p.drag_zero_lift, 0.0f);
        EXPECT_GT(model.cruise_throttle(), 0.0f);
        EXPECT_LT(model.cruise_throttle(), 1.0f);
    }
}

TEST(FlightModel, RightStickTurnsRightInTheAirAndOnTheGround) {
    const FlightModel model(flight_params(trainer()));
    // Facing +z with y up, the right-hand side is -x.
    FlightState air = model.flying({0.0f, 500.0f, 0.0f}, 0.0f, model.params().cruise_speed);
    FlightInput in;
    in.throttle = model.cruise_throttle();
    in.roll = 1.0f;
    fly(model, air, in, 3.0f);
    EXPECT_LT(air.position.x, -5.0f);
    EXPECT_GT(attitude_of(air.orientation).bank, 0.0f);

    // A fresh state, so the heading gained in the banked turn does not count towards the rudder's.
    // The input keeps its cruise throttle.
    FlightState rudder = model.flying({0.0f, 500.0f, 0.0f}, 0.0f, model.params().cruise_speed);
    in.roll = 0.0f;
    in.yaw = 1.0f;
    fly(model, rudder, in, 3.0f);
    // Heading grows from +z towards +x, so a turn to the right, towards -x, lowers it.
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
    const FlightModel model(flight_params(aerobat()));
    // Parked off the origin at a heading of 1 radian, so a creep forward would show in both x and
    // z.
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
    // Collected over the whole run, because a short hop that lands again would not show in the end
    // state.
    bool left_ground = false;
    fly(model, s, in, 40.0f, [&](const FlightState& st) { left_ground = left_ground || !st.on_ground; });
    EXPECT_FALSE(left_ground);
    // Proves the run was fast enough to fly, so the wheels did not stay down for lack of speed.
    EXPECT_GT(s.airspeed, model.params().rotation_speed);
}

TEST(FlightModel, LongFramesFlyTheSameAsShortOnes) {
    const FlightModel model(flight_params(fast_jet()));
    // Starting at the origin with heading 0, the plane rolls along +z, so its z at lift-off is the
    // distance. The loop is capped at 60 s of flight whatever the frame time.
    const auto take_off_distance = [&](float dt) {
        FlightState s = model.parked({0.0f, 0.0f}, 0.0f, kFlat);
        FlightInput in;
        in.throttle = 1.0f;
        for (int i = 0; i < static_cast<int>(60.0f / dt) && !s.lifted_off; ++i) model.step(s, in, dt, kFlat);
        return s.position.z;
    };
    const float at60 = take_off_distance(1.0f / 60.0f);
    // Lift-off is noticed only at the end of a frame. At the jet's rotation speed, 1.2 * 48 = 57.6
    // m/s, a frame of 1/15 s covers 3.84 m, so some difference is expected.
    EXPECT_NEAR(take_off_distance(1.0f / 15.0f), at60, 0.03f * at60);
    EXPECT_NEAR(take_off_distance(1.0f / 24.0f), at60, 0.03f * at60);
}

TEST(FlightModel, AltitudeReadoutIsWholeMetresOfWheelClearance) {
    const FlightModel model(flight_params(airliner()));
    // The ground jumps from 0 to 50 m at x = 0, so the sign of a case's x picks the height. A
    // clearance of 123.6 m reads 124 on the low side, and the 73.6 m left over the hill reads 74.
    const GroundQuery hill = [](float x, float) { return x > 0.0f ? 50.0f : 0.0f; };
    struct Case {
        glm::vec3 position;
        int shown;
    };
    const float gear = model.params().gear_height;
    const Case cases[] = {
        {{-10.0f, gear, 0.0f}, 0},  // on the runway
        {{-10.0f, gear + 123.4f, 0.0f}, 123},
        {{-10.0f, gear + 123.6f, 0.0f}, 124},
        {{10.0f, gear + 123.6f, 0.0f}, 74},  // over the hill
        {{10.0f, 20.0f, 0.0f}, 0},           // below the hill's top never reads negative
    };
    for (const Case& c : cases) {
        FlightState s = model.flying(c.position, 0.0f, 40.0f);
        EXPECT_EQ(model.altitude_above_ground(s, hill), c.shown) << c.position.x << "," << c.position.y;
    }
    // parked() has to set the wheels on the hill's 50 m, not on height zero, for this to read 0.
    EXPECT_EQ(model.altitude_above_ground(model.parked({3.0f, 3.0f}, 0.0f, hill), hill), 0);
}

TEST(FlightModel, WildInputsFrameTimesAndGroundNeverMakeNaN) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // Mixes valid control values with ones far out of range and ones that are not finite.
    const float extremes[] = {-1.0f, 0.0f, 1.0f, -1e9f, 1e9f, inf, -inf, nan, 0.5f, -0.3f};
    const float frame_times[] = {1.0f / 60.0f, 1.0f / 15.0f, 0.0f, -1.0f, nan, inf, 1e-7f, 1.0f, 1.0f / 30.0f};
    // Cliffs, a ground that sometimes has nothing to say, and a sea far below.
    const GroundQuery rough = [](float x, float z) {
        // Gives NaN on a strip 1 m wide in every 97 m of x + z.
        if (std::fmod(std::abs(x + z), 97.0f) < 1.0f) return nan;
        return std::fmod(std::abs(x), 200.0f) < 100.0f ? 30.0f : -5.0f;
    };
    // The fixed seed repeats the same sequence on each run, so the plane and step printed by a
    // failure can be reached again.
    std::mt19937 rng(20240611u);
    const auto pick = [&](const auto& table) { return table[rng() % std::size(table)]; };
    const FlightFigures planes[] = {trainer(), aerobat(), airliner(), fast_jet()};
    for (int plane = 0; plane < 4; ++plane) {
        const FlightModel model(flight_params(planes[plane]));
        // Planes 0 and 2 start in the air, planes 1 and 3 on the ground.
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
            // At every 500th step a plane on the ground goes back up to 400 m, so the run does not
            // end up testing only the ground. It starts at 5 m/s, far below the aerobat's 24 m/s
            // stall speed.
            if (i % 500 == 499 && s.on_ground) s = model.flying({s.position.x, 400.0f, s.position.z}, 1.0f, 5.0f);
        }
    }
}

}  // namespace
}  // namespace nq

namespace nq {
namespace {

// A turn flown from level flight at cruise, high over the sea: heading turned, height and speed
// changed, and the largest sideslip met, over `seconds` with these hands.
struct TurnResult {
    // Angles are in degrees. The turn and the slip are sizes without a direction, while the height
    // and speed changes keep their sign.
    float turned_deg, height_change, speed_change, worst_slip;
};
TurnResult turn(const FlightFigures& f, float roll, float pitch, float yaw, float seconds = 6.0f) {
    const FlightModel m(flight_params(f));
    FlightState s = m.flying({0.0f, 1000.0f, 0.0f}, 0.0f, m.params().cruise_speed);
    FlightInput in;
    in.throttle = m.cruise_throttle();
    in.roll = roll;
    in.pitch = pitch;
    in.yaw = yaw;
    float heading = 0.0f, last = attitude_of(s.orientation).heading, slip = 0.0f;
    fly(m, s, in, seconds, [&](const FlightState& now) {
        const float h = attitude_of(now.orientation).heading;
        // Adds up the small change of each step instead of comparing start and end, so a turn past
        // a half or full circle still counts in full. Going from 179 to -179 degrees is -358,
        // which wraps to 2.
        heading += wrap_angle(h - last);
        last = h;
        const glm::vec3 right = now.orientation * glm::vec3(-1.0f, 0.0f, 0.0f);
        // The sideways share of the velocity gives the slip angle: 2 m/s across at 60 m/s is about
        // 1.9 degrees. The floor of 1 m/s keeps the division away from zero.
        slip = std::max(slip, std::abs(std::asin(glm::dot(now.velocity, right) / std::max(now.airspeed, 1.0f))));
    });
    return {std::abs(glm::degrees(heading)), s.position.y - 1000.0f, s.airspeed - m.params().cruise_speed,
            glm::degrees(slip)};
}

TEST(FlightModel, PullingInABankTightensTheTurnAndCostsSpeedMoreThanItClimbs) {
    for (const FlightFigures& f : {trainer(), aerobat(), airliner()}) {
        const TurnResult banked = turn(f, 1.0f, 0.0f, 0.0f);
        const TurnResult pulled = turn(f, 1.0f, 1.0f, 0.0f);
        // The same pull with level wings is the yardstick for how much of it could have gone into
        // climbing.
        const TurnResult level_pull = turn(f, 0.0f, 1.0f, 0.0f);
        EXPECT_GT(pulled.turned_deg, 1.25f * banked.turned_deg) << "the pull tightens the turn";
        EXPECT_LT(pulled.height_change, 0.5f * level_pull.height_change) << "the pull turns more than it climbs";
        EXPECT_LT(pulled.speed_change, banked.speed_change - 0.5f) << "the tighter turn's drag costs speed";
    }
}

TEST(FlightModel, RudderWithTheBankTurnsCleanAndAloneSkids) {
    for (const FlightFigures& f : {trainer(), airliner()}) {
        const TurnResult clean = turn(f, 0.6f, 0.0f, 1.0f);
        // Right rudder with a slight left bank, so the two work against each other.
        const TurnResult skid = turn(f, -0.3f, 0.0f, 1.0f);
        const TurnResult stick = turn(f, 0.6f, 0.0f, 0.0f);
        EXPECT_LT(clean.worst_slip, 2.0f) << "rudder and bank together: the nose stays in the airflow";
        // The added degree keeps the bar meaningful when the clean slip is close to zero. A clean
        // slip of 1.5 degrees asks for more than 4 in the skid.
        EXPECT_GT(skid.worst_slip, 2.0f * clean.worst_slip + 1.0f) << "rudder against the bank skids";
        EXPECT_GT(clean.turned_deg, stick.turned_deg) << "the rudder adds to the bank and the turn";
    }
}

}  // namespace
}  // namespace nq
