// A first-time player on a keyboard: holds shift to open the throttle, and from then on only taps
// arrows towards the next ring and shift/ctrl towards cruise power. Every plane must take off and
// thread a course of rings laid out by its cruise speed and turn radius.
#include "content/planes/plane_record.h"
#include "platform/vehicles/control_axes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace nq {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kRingRadius = 8.0f;  // m: a small ring for the smallest plane

struct Ring {
    glm::vec3 centre;
    glm::vec3 normal;
};

// Rings a gentle slalom apart: 12 s of cruise between them, 1.2 turn radii across, 40 m up or down.
std::vector<Ring> course_for(const FlightModel& m) {
    const float leg = 12.0f * m.params().cruise_speed;
    const float across = 1.2f * m.level_turn_radius(m.params().cruise_speed);
    const float sides[] = {0.0f, 1.0f, -1.0f, 1.0f, 0.0f};
    const float heights[] = {60.0f, 100.0f, 60.0f, 110.0f, 70.0f};
    std::vector<Ring> rings;
    glm::vec3 last{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        const glm::vec3 c{sides[i] * across, heights[i], 900.0f + static_cast<float>(i) * leg};
        rings.push_back({c, glm::normalize(c - last)});
        last = c;
    }
    return rings;
}

KeyStates keys_towards(const FlightState& s, const Ring& ring, float lever, float cruise_lever, bool climbing_out) {
    KeyStates keys;
    const glm::vec3 to = ring.centre - s.position;
    const float bearing_error = wrap_angle(std::atan2(to.x, to.z) - attitude_of(s.orientation).heading);
    const float path_wanted = std::atan2(to.y, std::hypot(to.x, to.z));
    const float path = std::asin(std::clamp(s.velocity.y / std::max(s.airspeed, 1.0f), -1.0f, 1.0f));
    const float wanted_lever = climbing_out ? 1.0f : cruise_lever;
    if (lever < wanted_lever - 0.03f) keys.apply({Key::shift, true});
    if (lever > wanted_lever + 0.03f) keys.apply({Key::ctrl, true});
    if (bearing_error > 0.03f) keys.apply({Key::left, true});
    if (bearing_error < -0.03f) keys.apply({Key::right, true});
    if (path_wanted - path > 0.02f) keys.apply({Key::up, true});
    if (path_wanted - path < -0.02f) keys.apply({Key::down, true});
    return keys;
}

class KeyboardPilot : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Planes, KeyboardPilot, ::testing::Range(0, static_cast<int>(builtin_planes().size())));

TEST_P(KeyboardPilot, TakesOffAndFliesThroughEveryRing) {
    const FlightModel model(flight_params(builtin_planes()[static_cast<std::size_t>(GetParam())].flight));
    const std::vector<Ring> rings = course_for(model);
    FlightState s = model.parked({0.0f, 0.0f}, 0.0f, {});
    float lever = 0.0f;
    std::size_t next = 0;
    bool airborne = false;
    for (int frame = 0; frame < 240 * 60 && next < rings.size(); ++frame) {
        const Ring& ring = rings[next];
        const KeyStates keys = keys_towards(s, ring, lever, model.cruise_throttle(), s.position.y < 30.0f);
        const ControlAxes axes = merge_controls(lever, keys, {}, {}, kDt);
        lever = axes.throttle;
        const float before = glm::dot(s.position - ring.centre, ring.normal);
        model.step(s, to_flight_input(axes), kDt, {});
        airborne = airborne || s.lifted_off;
        ASSERT_FALSE(airborne && s.touched_down) << "flew into the ground before ring " << next;
        if (before < 0.0f && glm::dot(s.position - ring.centre, ring.normal) >= 0.0f) {
            EXPECT_LT(glm::distance(s.position, ring.centre), kRingRadius) << "missed ring " << next;
            ++next;
        }
    }
    EXPECT_EQ(next, rings.size()) << "ran out of time";
}

}  // namespace
}  // namespace nq
