// The way round obstacles on the ground: clear of every grown footprint, no longer than needed,
// and straight when nothing is in the way.
#include "driver/autopilot/ground_route.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace nq {
namespace {

Footprint box(glm::vec2 centre, glm::vec2 size, float yaw_degrees = 0.0f) {
    const float a = glm::radians(yaw_degrees);
    return {centre, {std::cos(a), std::sin(a)}, size * 0.5f};
}

float length_of(glm::vec2 from, const std::vector<glm::vec2>& route) {
    float total = 0.0f;
    for (glm::vec2 p : route) {
        total += glm::length(p - from);
        from = p;
    }
    return total;
}

bool clear_of(const std::vector<Footprint>& obstacles, glm::vec2 from, const std::vector<glm::vec2>& route,
              float clearance) {
    for (glm::vec2 p : route) {
        for (const Footprint& f : obstacles)
            if (GroundRoute::blocks(f, from, p, clearance)) return false;
        from = p;
    }
    return true;
}

TEST(GroundRoute, GoesRoundWhatStandsInTheWayAndStraightOtherwise) {
    struct Case {
        const char* what;
        std::vector<Footprint> obstacles;
        glm::vec2 from, to;
        float longest;  // the route may be no longer than this
    };
    const Case cases[] = {
        {"open ground", {}, {0, 0}, {0, 100}, 100.0f},
        {"beside the way", {box({30, 50}, {10, 10})}, {0, 0}, {0, 100}, 100.0f},
        // A parked plane across the way: round its nearer end.
        {"a plane across", {box({0, 50}, {40, 4})}, {0, 0}, {0, 100}, 2.0f * std::hypot(27.0f, 45.0f) + 12.0f},
        {"turned at 30 degrees", {box({5, 50}, {40, 4}, 30.0f)}, {0, 0}, {0, 100}, 130.0f},
        {"two in a row", {box({-5, 30}, {30, 4}), box({5, 70}, {30, 4})}, {0, 0}, {0, 100}, 140.0f},
    };
    for (const Case& c : cases) {
        const GroundRoute planner(c.obstacles);
        const auto route = planner.plan(c.from, c.to, 3.0f);
        ASSERT_FALSE(route.empty()) << c.what;
        EXPECT_EQ(route.back(), c.to) << c.what;
        EXPECT_TRUE(clear_of(c.obstacles, c.from, route, 3.0f)) << c.what;
        EXPECT_LE(length_of(c.from, route), c.longest) << c.what;
    }
}

TEST(GroundRoute, AnObstacleBesideEitherEndDoesNotTrapTheVehicle) {
    // The vehicle stands against a wall and the pad lies against a parked plane: both are driven
    // past as they are, while a third obstacle between them is still gone round.
    const std::vector<Footprint> obstacles{box({0, -2}, {20, 2}), box({0, 103}, {20, 2}), box({0, 50}, {30, 4})};
    const auto route = GroundRoute(obstacles).plan({0, 0}, {0, 100}, 3.0f);
    ASSERT_GE(route.size(), 2u);
    EXPECT_TRUE(clear_of({obstacles[2]}, {0, 0}, route, 3.0f));
}

}  // namespace
}  // namespace nq
