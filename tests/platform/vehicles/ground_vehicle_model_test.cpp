/*
 * Runs the driving model by itself, without engine or scene, and checks where vehicles end up, how
 * fast they go and how they sound. A test builds a model from a parameter set, gets a starting
 * state from placed() and passes both to drive(), which picks an input and calls step() once per
 * 1/60 s. What changes during a drive lives in the state, so a test can copy it to try two
 * continuations or set a speed directly. The ground is a function from x and z to a height, which
 * lets a test swap the flat plane for a ramp or for broken values.
 */
#include "platform/vehicles/ground_vehicle_model.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace nq {
namespace {

constexpr float kDt = 1.0f / 60.0f;
const GroundQuery kFlat = [](float, float) { return 0.0f; };

// Asks input_for for a new input before every step and hands it the current state, so steering can
// react to where the vehicle is. The step count is rounded, not cut off: 0.5 s is meant to be 30
// steps even if the float division lands just under 30.
template <class Each>
void drive(const GroundVehicleModel& m, GroundVehicleState& s, float seconds, Each input_for,
           const GroundQuery& ground = kFlat) {
    const int steps = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < steps; ++i) m.step(s, input_for(s), kDt, ground);
}
// Same input on every step. It wraps the input in a lambda, which selects the template above, so
// the call does not recurse.
void drive(const GroundVehicleModel& m, GroundVehicleState& s, float seconds, GroundVehicleInput in,
           const GroundQuery& ground = kFlat) {
    drive(
        m, s, seconds, [&](const GroundVehicleState&) { return in; }, ground);
}

glm::vec2 xz(const GroundVehicleState& s) { return {s.position.x, s.position.z}; }

const GroundVehicleKind kKinds[] = {GroundVehicleKind::taxiing_plane, GroundVehicleKind::fuel_tanker,
                                    GroundVehicleKind::pickup};

// Steers by drive_towards() from fresh input each step. After 90 s the vehicle must be inside the
// radius and at exactly zero speed, so merely passing through the target is not enough.
TEST(GroundVehicleModel, DrivesToAPointAndStopsThere) {
    // Start at the origin facing +z; +x is on the left.
    struct Case {
        const char* where;
        glm::vec2 target;
    };
    // Several targets cannot be met by driving ahead: two lie behind the start, and one is level
    // with it at a right angle to the nose.
    const Case cases[] = {
        {"far ahead", {0.0f, 120.0f}},       {"ahead to the right", {-40.0f, 60.0f}},
        {"close on the left", {4.0f, 2.0f}}, {"close behind", {1.0f, -8.0f}},
        {"far behind", {10.0f, -90.0f}},     {"on the right, level", {-25.0f, 0.0f}},
    };
    constexpr float radius = 1.5f;
    for (const GroundVehicleKind kind : kKinds) {
        const GroundVehicleModel model(ground_vehicle_params(kind));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(model.params().name) + ", " + c.where);
            GroundVehicleState s = model.placed({0.0f, 0.0f}, 0.0f, kFlat);
            drive(model, s, 90.0f,
                  [&](const GroundVehicleState& st) { return model.drive_towards(st, c.target, radius); });
            EXPECT_LT(glm::length(xz(s) - c.target), radius);
            EXPECT_EQ(s.speed, 0.0f);
        }
    }
}

TEST(GroundVehicleModel, ThrottleBrakeAndReverse) {
    const GroundVehicleModel model(ground_vehicle_params(GroundVehicleKind::pickup));
    const GroundVehicleParams& p = model.params();
    GroundVehicleState s = model.placed({0.0f, 0.0f}, 0.0f, kFlat);
    drive(model, s, 20.0f, GroundVehicleInput{1.0f, 0.0f, false});
    EXPECT_FLOAT_EQ(s.speed, p.max_speed);
    // Throttle sets the speed to settle at, so going from full to half makes a fast vehicle slow
    // down.
    drive(model, s, 10.0f, GroundVehicleInput{0.5f, 0.0f, false});  // half throttle settles at half speed
    EXPECT_FLOAT_EQ(s.speed, 0.5f * p.max_speed);

    // Backwards first brakes (no instant reverse), then backs up to the reverse speed.
    GroundVehicleState braking = s;
    drive(model, braking, 0.5f, GroundVehicleInput{-1.0f, 0.0f, false});
    // Speed after half a second of braking: the start speed less half of brake_decel. This holds
    // while the result stays above zero, because after that the vehicle would already be backing
    // up. The margin of 0.2 covers step rounding.
    EXPECT_NEAR(braking.speed, 0.5f * p.max_speed - 0.5f * p.brake_decel, 0.2f);
    drive(model, braking, 20.0f, GroundVehicleInput{-1.0f, 0.0f, false});
    EXPECT_FLOAT_EQ(braking.speed, -p.reverse_speed);

    // The brake button stops and holds; it never reverses.
    drive(model, s, 20.0f, GroundVehicleInput{0.0f, 0.0f, true});
    EXPECT_EQ(s.speed, 0.0f);
    const glm::vec2 held = xz(s);
    drive(model, s, 2.0f, GroundVehicleInput{0.0f, 0.0f, true});
    // Compared exactly, so a braked vehicle may not creep at all.
    EXPECT_EQ(xz(s), held);

    // Let go, it coasts to a standstill.
    GroundVehicleState coasting = model.placed({0.0f, 0.0f}, 0.0f, kFlat);
    coasting.speed = 5.0f;
    drive(model, coasting, 10.0f, GroundVehicleInput{});
    EXPECT_EQ(coasting.speed, 0.0f);
}

// Starting at the origin facing +z, a full right turn circles around (-r, 0), so x runs from 0
// down to -2r. With a radius of 6 that means a lowest x near -12, give or take 0.6.
TEST(GroundVehicleModel, FullSteerDrivesTheTurningCircleToTheRight) {
    for (const GroundVehicleKind kind : kKinds) {
        const GroundVehicleModel model(ground_vehicle_params(kind));
        SCOPED_TRACE(model.params().name);
        GroundVehicleState s = model.placed({0.0f, 0.0f}, 0.0f, kFlat);
        float min_x = 0.0f, max_x = 0.0f;
        // The input callback doubles as a probe: it sees the state before each step and records
        // the widest x reached either way.
        drive(model, s, 60.0f, [&](const GroundVehicleState& st) {
            min_x = std::min(min_x, st.position.x);
            max_x = std::max(max_x, st.position.x);
            return GroundVehicleInput{0.12f, 1.0f, false};  // walking pace, full right
        });
        EXPECT_NEAR(max_x, 0.0f, 0.5f) << "drifted left";
        EXPECT_NEAR(-min_x, 2.0f * model.turning_radius(), 0.1f * model.turning_radius());
    }
}

TEST(GroundVehicleModel, WheelsRollWithTheDistanceDriven) {
    const GroundVehicleModel model(ground_vehicle_params(GroundVehicleKind::fuel_tanker));
    GroundVehicleState s = model.placed({0.0f, 0.0f}, 0.0f, kFlat);
    s.speed = 1.0f;
    // This throttle settles at 1 m/s, the speed already set, so there is no speeding up and 60
    // steps cover 1 m. Spin is distance over wheel radius in radians: a 0.5 m wheel would turn 2
    // rad.
    drive(model, s, 1.0f, GroundVehicleInput{1.0f / model.params().max_speed, 0.0f, false});  // 1 m
    EXPECT_NEAR(s.position.z, 1.0f, 1e-3f);
    EXPECT_NEAR(s.wheel_spin, 1.0f / model.params().wheel_radius, 2e-3f);
    // Brings the vehicle down from 1 m/s before it is sent backwards.
    drive(model, s, 0.5f, GroundVehicleInput{0.0f, 0.0f, true});
    drive(model, s, 30.0f, GroundVehicleInput{-1.0f, 0.0f, false});  // backwards spins them back
    // Thirty seconds in reverse would take a plain running total below zero, so the angle has to
    // wrap into the range from 0 to a full turn. The upper bound is 2 pi rounded up slightly.
    EXPECT_GE(s.wheel_spin, 0.0f);
    EXPECT_LT(s.wheel_spin, 6.2832f);
}

TEST(GroundVehicleModel, SitsOnTheGroundAndTiltsUpASlope) {
    GroundVehicleParams params = ground_vehicle_params(GroundVehicleKind::pickup);
    // An own ride height makes the offset visible in position.y, which is ground height plus 0.4.
    params.ride_height = 0.4f;
    const GroundVehicleModel model(params);
    const GroundQuery ramp = [](float, float z) { return z > 0.0f ? 0.1f * z : 0.0f; };  // 10% slope ahead
    GroundVehicleState s = model.placed({0.0f, -20.0f}, 0.0f, ramp);
    EXPECT_FLOAT_EQ(s.position.y, 0.4f);
    drive(model, s, 8.0f, GroundVehicleInput{0.5f, 0.0f, false}, ramp);
    // The vehicle must be well past the foot of the ramp at z = 0. Close to it, part of the
    // vehicle could still be on the flat and the pitch would not match the slope.
    ASSERT_GT(s.position.z, 20.0f);
    // At z = 30, for example, the ground is 3 m up and the vehicle sits at 3.4.
    EXPECT_NEAR(s.position.y, 0.1f * s.position.z + 0.4f, 1e-3f);
    EXPECT_NEAR(s.pitch, std::atan(0.1f), 1e-3f);
    // Checks the tilt again through the rotation itself: a nose raised along the slope climbs 0.1
    // for each unit forward, which also fixes positive pitch as nose up.
    const glm::vec3 nose = model.orientation(s) * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(nose.y / nose.z, 0.1f, 1e-3f);
}

TEST(GroundVehicleModel, EngineSoundRisesWithSpeedEitherWay) {
    const GroundVehicleModel model(ground_vehicle_params(GroundVehicleKind::taxiing_plane));
    const GroundVehicleParams& p = model.params();
    GroundVehicleState s;
    EXPECT_FLOAT_EQ(model.engine_pitch(s), p.idle_pitch);
    EXPECT_FLOAT_EQ(model.engine_volume(s), p.idle_volume);
    float last = model.engine_pitch(s);
    // Pitch must rise strictly with each 1 m/s. The loop leaves the state at its last speed, and
    // the top values below are compared there, so max_speed has to be a whole number for them to
    // match.
    for (float v = 1.0f; v <= p.max_speed; v += 1.0f) {
        s.speed = v;
        EXPECT_GT(model.engine_pitch(s), last);
        last = model.engine_pitch(s);
    }
    EXPECT_FLOAT_EQ(model.engine_pitch(s), p.top_pitch);
    EXPECT_FLOAT_EQ(model.engine_volume(s), p.top_volume);
    // Reverse has negative speed, yet the engine must sound above idle.
    s.speed = -0.5f * p.max_speed;
    EXPECT_GT(model.engine_pitch(s), p.idle_pitch);
}

TEST(GroundVehicleModel, StopParksItOnTheSpot) {
    const GroundVehicleModel model(ground_vehicle_params(GroundVehicleKind::fuel_tanker));
    GroundVehicleState s = model.placed({3.0f, 4.0f}, 1.0f, kFlat);
    drive(model, s, 5.0f, GroundVehicleInput{1.0f, 0.3f, false});
    ASSERT_GT(s.speed, 1.0f);
    model.stop(s);
    const GroundVehicleState parked = s;
    // No brake is given, so a vehicle that stop() had left with any speed would coast on and miss
    // the exact position check.
    drive(model, s, 3.0f, GroundVehicleInput{});
    EXPECT_EQ(s.speed, 0.0f);
    EXPECT_EQ(xz(s), xz(parked));
    EXPECT_EQ(s.heading, parked.heading);
}

// One state goes through all 180 combinations of throttle, steer and frame time, so a single bad
// value that got in would stay and be caught by the next check.
TEST(GroundVehicleModel, NonFiniteInputsAndFrameTimesAreIgnored) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const GroundVehicleModel model(ground_vehicle_params(GroundVehicleKind::pickup));
    GroundVehicleState s = model.placed({0.0f, 0.0f}, 0.0f, [](float, float) { return nan; });
    const float values[] = {nan, inf, -inf, 1e9f, -1.0f, 1.0f};
    for (const float a : values)
        for (const float b : values)
            for (const float dt : {nan, inf, -1.0f, 1.0f / 60.0f, 5.0f}) {
                // The ground is infinite for x above zero and 2 elsewhere, so the height lookup is
                // tested together with the inputs. The value 1e9 and the 5 s frame are finite but
                // far out of range.
                model.step(s, GroundVehicleInput{a, b, false}, dt, [](float x, float) { return x > 0 ? inf : 2.0f; });
                ASSERT_TRUE(std::isfinite(s.position.x) && std::isfinite(s.position.y) && std::isfinite(s.position.z) &&
                            std::isfinite(s.heading) && std::isfinite(s.speed) && std::isfinite(s.steer) &&
                            std::isfinite(s.wheel_spin) && std::isfinite(s.pitch));
            }
    // A target that is not a number gives no direction to steer in, and the answer must be to
    // brake.
    EXPECT_TRUE(model.drive_towards(s, {nan, 0.0f}, 1.0f).brake);
}

}  // namespace
}  // namespace nq
