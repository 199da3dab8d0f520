// The robot walked by the player: its on-screen hold buttons and the keys, in a small real scene.
#include "platform/vehicles/robot_mover.h"

#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "platform/vehicles/attitude.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

constexpr float kDt = 1.0f / 60.0f;
// The centres are 130 apart on both axes and the buttons 120 wide, so they do not overlap.
const glm::vec2 kForward{200.0f, 400.0f}, kRight{330.0f, 530.0f};

struct RobotScene : ::testing::Test {
    Engine engine;
    UiSystem ui;
    SceneObject* robot = nullptr;
    Animator* anim = nullptr;

    void SetUp() override {
        engine.add_system(&ui);
        SceneObject& canvas = engine.create("RobotButtons");
        canvas.add<Canvas>();
        robot = &engine.create("Robot");
        robot->set_position({0.0f, 0.5f, 0.0f});
        anim = &robot->add<Animator>();
        RobotMover& mover = robot->add<RobotMover>();
        // Only these two directions get a button; the others keep their default, and the mover has
        // to work without them.
        mover.buttons.forward = button(canvas, "forward", kForward);
        mover.buttons.right = button(canvas, "right", kRight);
    }
    SceneObject& button(SceneObject& canvas, const char* name, glm::vec2 centre) {
        SceneObject& o = engine.create(name, &canvas);
        Widget& w = o.add<Widget>();
        w.anchor = {0.0f, 0.0f};
        w.offset = centre;
        w.size = {120.0f, 120.0f};
        o.add<Button>();
        return o;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.frame(kDt);
    }
    // Queues the event; run() must follow before it shows in the robot.
    void finger(int id, PointerPhase phase, glm::vec2 at) { engine.input().push_pointer({id, phase, at}); }
};

TEST_F(RobotScene, ForwardButtonWalksAlongTheNoseWithTheWalkCycleOn) {
    finger(1, PointerPhase::down, kForward);
    run(1.0f);
    // One frame at 3 m/s is 0.05 m, so the margin of 0.06 forgives a press or release seen one
    // frame late, but not two.
    EXPECT_NEAR(robot->position().z, 3.0f, 0.06f) << "3 m/s along +z";
    EXPECT_NEAR(robot->position().y, 0.5f, 1e-5f) << "keeps its height over flat ground";
    EXPECT_TRUE(anim->get_bool("is_walk"));
    finger(1, PointerPhase::up, kForward);
    run(0.5f);
    EXPECT_FALSE(anim->get_bool("is_walk"));
    EXPECT_NEAR(robot->position().z, 3.0f, 0.06f) << "stands where it was let go";
}

TEST_F(RobotScene, TurnsFromItsButtonAndTheKeysAlike) {
    finger(1, PointerPhase::down, kRight);
    run(0.5f);
    finger(1, PointerPhase::up, kRight);
    // Gives the release a few frames to take effect before the heading is read.
    run(0.1f);
    const float by_button = attitude_of(robot->rotation()).heading;
    // Half a second at 120° a second makes 60°. A single frame is 2°, or 0.035 radians, so even
    // one frame too many would fail.
    EXPECT_NEAR(by_button, -60.0f * 3.14159265f / 180.0f, 0.03f) << "a right turn lowers the heading";
    EXPECT_FALSE(anim->get_bool("is_walk"));

    engine.input().push_key({Key::d, true});
    run(0.5f);
    engine.input().push_key({Key::d, false});
    // The key is held as long as the button was, from the heading it left, so the total must be
    // twice the first turn.
    EXPECT_NEAR(attitude_of(robot->rotation()).heading, 2.0f * by_button, 0.03f);
    EXPECT_NEAR(robot->position().x, 0.0f, 1e-5f) << "turning is on the spot";
}

TEST_F(RobotScene, StandsStillWhilePaused) {
    // The frames still come at 1/60 s, but with no game time passing. The key is held throughout,
    // and the position must not change by even a rounding error.
    engine.set_time_scale(0.0f);
    engine.input().push_key({Key::up, true});
    run(1.0f);
    EXPECT_EQ(robot->position(), glm::vec3(0.0f, 0.5f, 0.0f));
}

}  // namespace
}  // namespace nq
