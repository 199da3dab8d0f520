// One pointer can taxi: a mouse holding GO and dragged sideways steers that way, the farther the
// harder, while a finger on GO held still goes straight and the two-finger way still steers.
#include "session/gameplay_session.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace nq::test {
namespace {

struct OnePointerTaxi : GameplaySession {
    // Level 5's taxiing plane, handed over and started.
    SceneObject& taxi() {
        start({1, 5, 0});
        confirm_goal();
        seconds(6.1);
        for (const Ref<Button>* b : {&pui().DoorBtn, &pui().PressureBtn, &pui().StartButton}) tap(*b);
        return *gm().AirplaneDrive[0].get();
    }
    glm::vec2 centre_of(const char* name) {
        app.ui().layout(engine());
        return widget_rect(*engine().find(name)).centre();
    }
    // Degrees the plane turned to its right while GO was held for `s` seconds, dragged `across`
    // pixels, with `other` (a second finger) held on another button meanwhile.
    float turned_right(float across, const char* other = nullptr, double s = 3.0) {
        SceneObject& plane = taxi();
        const glm::vec3 before = plane.forward();
        const glm::vec2 go = centre_of("taxi_throttle");
        engine().input().push_pointer({0, PointerPhase::down, go});
        if (other) engine().input().push_pointer({1, PointerPhase::down, centre_of(other)});
        frames(1);
        engine().input().push_pointer({0, PointerPhase::move, go + glm::vec2(across, 0.0f)});
        seconds(s);
        engine().input().push_pointer({0, PointerPhase::up, go + glm::vec2(across, 0.0f)});
        if (other) engine().input().push_pointer({1, PointerPhase::up, centre_of(other)});
        frames(1);
        const glm::vec3 after = plane.forward();
        // Positive when the nose swung to the plane's right (its +x is left).
        return glm::degrees(
            std::atan2(glm::dot(glm::cross(after, before), glm::vec3(0, 1, 0)), glm::dot(before, after)));
    }
};

TEST_F(OnePointerTaxi, GoDraggedSidewaysSteersThatWayTheFartherTheHarder) {
    const float still = turned_right(0.0f);
    const float little = turned_right(40.0f);
    const float right = turned_right(140.0f);
    const float left = turned_right(-140.0f);
    EXPECT_NEAR(still, 0.0f, 2.0f) << "GO held still goes straight";
    EXPECT_GT(right, 10.0f) << "dragged right turns right";
    EXPECT_LT(left, -10.0f) << "dragged left turns left";
    EXPECT_GT(right, little) << "farther, harder";
    // The two-finger way: GO and the left button, no drag.
    EXPECT_LT(turned_right(0.0f, "taxi_left"), -10.0f);
}

}  // namespace
}  // namespace nq::test
