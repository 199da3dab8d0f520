// The autopilot's flying through the game's own control path: its stick and triggers go through
// the same merging as a player's controller, into each plane's flight model. Every plane must take
// off and fly a climbing circuit of rings, and fly a descending approach through rings, in time.
#include "driver/autopilot/flight_guidance.h"

#include "content/planes/plane_record.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <vector>

namespace nq {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Ring {
    glm::vec3 centre;
    glm::vec3 normal;  // the side it is flown through towards
    float radius;
};

struct Course {
    const char* name;
    bool from_runway;  // else in the air on the approach, at approach speed
    glm::vec3 start;
    float start_heading;  // rad
    std::vector<Ring> rings;
    float time_limit;  // s
};

glm::vec3 along(float yaw_deg) { return heading_direction(glm::radians(yaw_deg)); }

// A climbing left-hand circuit after a take-off to the north, as the flight levels lay theirs out.
Course circuit(int count, float radius_of_rings, float time_limit) {
    Course c{"circuit", true, {0.0f, 0.0f, -840.0f}, 0.0f, {}, time_limit};
    const float radius = 700.0f;
    const glm::vec3 centre{-radius, 0.0f, -200.0f};
    for (int i = 0; i < count; ++i) {
        const float a = 0.55f * static_cast<float>(i);
        const float y = std::min(60.0f + 20.0f * static_cast<float>(i), 200.0f);
        c.rings.push_back({centre + glm::vec3(radius * std::cos(a), y, radius * std::sin(a)), along(-glm::degrees(a)),
                           radius_of_rings});
    }
    return c;
}

// Rings down a 5° glide path to a runway threshold, from 1600 m out and 150 m up.
Course approach() {
    Course c{"approach", false, {0.0f, 150.0f, -2500.0f}, 0.0f, {}, 60.0f};
    const float touchdown = -780.0f;
    for (float d : {1300.0f, 1000.0f, 700.0f, 400.0f, 120.0f})
        c.rings.push_back({{0.0f, 8.0f + d * 0.085f, touchdown - d}, along(0.0f), 6.0f});
    return c;
}

struct Flown {
    std::size_t rings = 0;
    float seconds = 0.0f;
    std::string fault;
};

FlightParams params_of(int plane) { return flight_params(builtin_planes()[static_cast<std::size_t>(plane)].flight); }

Flown fly(const Course& course, int plane) {
    const FlightModel model(params_of(plane));
    const FlightGuidance guidance(params_of(plane));
    FlightState s = course.from_runway ? model.parked({course.start.x, course.start.z}, course.start_heading, {})
                                       : model.flying(course.start, course.start_heading, model.approach_speed());
    float lever = course.from_runway ? 0.0f : 1.0f;
    Flown out;
    bool airborne = !course.from_runway;
    for (int frame = 0; out.rings < course.rings.size(); ++frame) {
        out.seconds = static_cast<float>(frame) * kDt;
        if (out.seconds > course.time_limit) {
            out.fault += "out of time";
            break;
        }
        const Ring& ring = course.rings[out.rings];
        const GamepadState pad = pad_for(guidance.towards(s, ring.centre, 0.0f), lever, kDt);
        const ControlAxes axes = merge_controls(lever, {}, pad, {}, kDt);
        lever = axes.throttle;
        const float before = glm::dot(s.position - ring.centre, ring.normal);
        model.step(s, to_flight_input(axes), kDt, {});
        airborne = airborne || s.lifted_off;
        if (airborne && s.touched_down) {
            out.fault = "flew into the ground";
            break;
        }
        if (before < 0.0f && glm::dot(s.position - ring.centre, ring.normal) >= 0.0f) {
            // A miss costs the time to come round again.
            if (glm::distance(s.position, ring.centre) < ring.radius)
                ++out.rings;
            else
                out.fault = "missed a ring by " + std::to_string(glm::distance(s.position, ring.centre)) + " m, ";
        }
    }
    return out;
}

// The courses above fit the slowest planes; a faster plane flies them grown by the square of the
// speed it flies their bends at (turns and take-off runs grow so), in proportionally more time.
Course scaled_for(Course c, int plane) {
    const float speed_ratio = std::max(1.0f, FlightGuidance(params_of(plane)).course_speed() / 55.0f);
    const float k = speed_ratio * speed_ratio;
    const glm::vec3 origin{c.start.x, 0.0f, c.start.z};  // heights grow from the ground
    c.start = origin + (c.start - origin) * k;
    for (Ring& r : c.rings) r.centre = origin + (r.centre - origin) * k;
    c.time_limit *= speed_ratio;
    return c;
}

class GuidedFlight : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Planes, GuidedFlight, ::testing::Range(0, static_cast<int>(builtin_planes().size())));

TEST_P(GuidedFlight, ThreadsEveryRingOfEachCourseInTime) {
    // Within the trigger of the game's smallest ring (a square 12.8 m across).
    const Course courses[] = {circuit(2, 6.0f, 40.0f), circuit(9, 6.0f, 100.0f), approach()};
    for (const Course& course : courses) {
        const Course c = scaled_for(course, GetParam());
        const Flown f = fly(c, GetParam());
        EXPECT_EQ(f.rings, c.rings.size()) << c.name << " of " << c.rings.size() << " rings: " << f.fault << " at ring "
                                           << f.rings << " after " << f.seconds << " s";
    }
}

TEST(FlightGuidanceSpeed, HeavyFastPlaneIsHeldToTheCoursesBendsWhereTheTrainerKeepsFullPower) {
    const PlaneList& planes = builtin_planes();
    const FlightParams trainer = flight_params(planes.front().flight), heavy = flight_params(planes.back().flight);
    const glm::vec3 ahead{0.0f, 100.0f, 800.0f}, bend{300.0f, 100.0f, 800.0f}, sharp_left{400.0f, 100.0f, 100.0f};
    struct Case {
        const FlightParams* plane;
        float speed;
        glm::vec3 target;
        bool full_power;
    };
    const Case cases[] = {
        {&trainer, trainer.max_speed, ahead, true},
        {&trainer, trainer.max_speed, bend, true},         // the courses' usual bend
        {&trainer, trainer.max_speed, sharp_left, false},  // a sharp one slows even the trainer
        {&heavy, heavy.cruise_speed, ahead, false},        // even straight on: held to the courses' bends
        {&heavy, heavy.cruise_speed, sharp_left, false},
        {&heavy, 40.0f, ahead, true},  // below the least it slows to
    };
    for (const Case& c : cases) {
        const FlightGuidance guidance(*c.plane);
        const FlightModel model(*c.plane);
        const FlightState s = model.flying({0.0f, 100.0f, 0.0f}, 0.0f, c.speed);
        const PadCommand cmd = guidance.towards(s, c.target, 0.0f);
        EXPECT_EQ(cmd.lever >= 1.0f, c.full_power)
            << c.speed << " m/s towards " << c.target.x << ", lever " << cmd.lever;
    }
    const FlightGuidance slowed(heavy);
    EXPECT_LT(slowed.course_speed(), heavy.max_speed);
    EXPECT_LT(slowed.turn_radius(slowed.course_speed()), 400.0f);
}

TEST(PadCommands, GiveTheAxesAskedForThroughTheGameMerging) {
    struct Case {
        float roll, forward, yaw;
    };
    const Case cases[] = {{0.0f, 0.0f, 0.0f},  {0.3f, 0.0f, 0.0f},   {-0.05f, 0.7f, 0.2f},
                          {1.0f, 1.0f, -1.0f}, {0.5f, -0.25f, 0.0f}, {-1.0f, 0.02f, 0.0f}};
    for (const Case& c : cases) {
        PadCommand cmd;
        cmd.roll = c.roll;
        cmd.forward = c.forward;
        cmd.yaw = c.yaw;
        const ControlAxes axes = merge_controls(0.0f, {}, pad_for(cmd, 0.0f, kDt), {}, kDt);
        EXPECT_NEAR(axes.roll, c.roll, 1e-4f);
        EXPECT_NEAR(axes.forward, c.forward, 1e-4f);
        EXPECT_NEAR(axes.yaw, c.yaw, 1e-4f);
    }
}

TEST(PadCommands, TriggersBringTheLeverToItsValueWithoutOvershoot) {
    float lever = 0.0f;
    PadCommand cmd;
    cmd.lever = 0.62f;
    int frames = 0;
    for (; frames < 600 && lever != 0.62f; ++frames)
        lever = merge_controls(lever, {}, pad_for(cmd, lever, kDt), {}, kDt).throttle;
    EXPECT_NEAR(lever, 0.62f, 1e-5f);
    EXPECT_LE(frames, 80);  // 0.62 at 0.5 a second: 1.24 s
    cmd.lever = 0.1f;
    for (int i = 0; i < 120; ++i) lever = merge_controls(lever, {}, pad_for(cmd, lever, kDt), {}, kDt).throttle;
    EXPECT_NEAR(lever, 0.1f, 1e-5f);
}

}  // namespace
}  // namespace nq
