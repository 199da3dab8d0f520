// The robot's walk cycle switches through its CharacterAnimation as the player starts and stops it.
#include "session/gameplay_session.h"

#include "mission/character_animation.h"

namespace nq::test {
namespace {

TEST_F(GameplaySession, RobotsWalkCycleSwitchesThroughItsCharacterAnimation) {
    start({1, 1});
    confirm_goal();
    SceneObject& robot = *gm().Robot.get();
    CharacterAnimation* cycle = robot.get<CharacterAnimation>();
    ASSERT_NE(cycle, nullptr);
    ASSERT_TRUE(cycle->anim.alive());
    EXPECT_FALSE(cycle->anim->get_bool("is_walk"));
    engine().input().push_key({Key::up, true});
    seconds(0.5);
    EXPECT_TRUE(cycle->anim->get_bool("is_walk")) << "walking";
    engine().input().push_key({Key::up, false});
    frames(2);
    EXPECT_FALSE(cycle->anim->get_bool("is_walk")) << "stopped";
}

}  // namespace
}  // namespace nq::test
