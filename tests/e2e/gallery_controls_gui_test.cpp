// The gallery's first-use controls cards: the keyboard's in flight with the goal still up, the
// touch card on the robot's walk, the gamepad's on the tanker and in flight (its longest card).
#include "e2e/gallery_shots.h"

#include "platform/core/scene_object.h"

namespace nq::gallery {
namespace {

bool card_shown(GameApp& g) {
    const SceneObject* card = g.engine().find("ControlsCard");
    return card && card->shown();
}

// Level 2 (plane 2) loaded and played until its goal is on screen, nothing steered yet.
void level_2_with_its_goal_up(GameApp& g) {
    saved::write(g.store(), saved::SelectMode, 1);
    saved::write(g.store(), saved::SelectLevel, 2);
    saved::write(g.store(), saved::SelectIem, 2);
    g.start("GamePlay");
    run(g, 7.0);
}

TEST(GuiGallery, ControlsCards) {
    Gallery shots;
    std::string why;
    if (!shots.open(why)) GTEST_SKIP() << "no display to render on (scripts/gallery starts Xvfb): " << why;
    std::filesystem::create_directories(gallery_dir());

    {  // Level 2: the first throttle key while the goal is still on screen.
        Session s("cards_keyboard.db");
        GameApp g(s.cfg);
        level_2_with_its_goal_up(g);
        g.engine().input().push_key({Key::shift, true});
        run(g, 1.0);
        EXPECT_TRUE(card_shown(g));
        shots.shoot(g, "34_controls_card_keyboard_flying");
    }
    {  // Level 1: the robot walked from its on-screen button.
        Session s("cards_touch.db");
        GameApp g(s.cfg);
        saved::write(g.store(), saved::SelectMode, 1);
        saved::write(g.store(), saved::SelectLevel, 1);
        g.start("GamePlay");
        run(g, 6.0);
        tap(g, "okBtn");
        g.ui().layout(g.engine());
        const SceneObject* forward = g.engine().find("robot_forward");
        ASSERT_TRUE(forward);
        g.engine().input().push_pointer({0, PointerPhase::down, widget_rect(*forward).centre() * g.ui().scale()});
        run(g, 1.5);
        EXPECT_TRUE(card_shown(g));
        shots.shoot(g, "35_controls_card_touch_walking");
        g.engine().input().push_pointer({0, PointerPhase::up, widget_rect(*forward).centre() * g.ui().scale()});
        g.step(1);
    }
    {  // Level 6: the tanker, once handed over, steered from a gamepad.
        Session s("cards_gamepad.db");
        GameApp g(s.cfg);
        begin_level(g, 1, 6, 4, 1, 8.0);
        run(g, 9.0);
        g.engine().input().set_gamepad({.connected = true, .left_stick = {0.0f, 0.8f}});
        run(g, 1.5);
        EXPECT_TRUE(card_shown(g));
        shots.shoot(g, "36_controls_card_gamepad_driving");
        g.engine().input().set_gamepad({.connected = true});
        g.step(1);
    }
    {  // Level 2 again: the gamepad's throttle trigger in flight.
        Session s("cards_gamepad_flying.db");
        GameApp g(s.cfg);
        level_2_with_its_goal_up(g);
        g.engine().input().set_gamepad({.connected = true, .right_trigger = 0.8f});
        run(g, 1.0);
        EXPECT_TRUE(card_shown(g));
        shots.shoot(g, "36b_controls_card_gamepad_flying");
        g.engine().input().set_gamepad({.connected = true});
        g.step(1);
    }
}

}  // namespace
}  // namespace nq::gallery
