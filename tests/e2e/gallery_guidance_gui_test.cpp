// The gallery's guidance screens: each kind of goal with its marker, the arrow at the screen's edge
// when the goal is out of view, each camera view, and the skip of a cut scene seen before.
#include "e2e/gallery_shots.h"

#include "platform/core/scene_object.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <utility>

namespace nq::gallery {
namespace {

void press_key(GameApp& g, Key k) {
    g.engine().input().push_key({k, true});
    g.step(1);
    g.engine().input().push_key({k, false});
    g.step(1);
}

TEST(GuiGallery, GoalMarkersEdgeArrowAndCameras) {
    Gallery shots;
    std::string why;
    if (!shots.open(why)) GTEST_SKIP() << "no display to render on (scripts/gallery starts Xvfb): " << why;
    std::filesystem::create_directories(gallery_dir());

    {  // Level 1: the robot's checkpoint, then the taxi pad behind the plane.
        Session s("guide1.db");
        GameApp g(s.cfg);
        begin_level(g, 1, 1, 0, 1, 6.0);
        run(g, 1.0);
        shots.shoot(g, "22_marker_robot_checkpoint");
        SceneObject* robot = g.engine().find("Robot");
        SceneObject* goal = g.engine().find("robot_checkpoint");
        ASSERT_TRUE(robot && goal);
        robot->set_position(goal->position());
        run(g, 40.0);
        for (const char* button : {"interior_DoorBtn", "interior_PressureBtn", "interior_StartButton"}) tap(g, button);
        run(g, 2.0);
        shots.shoot(g, "23_arrow_taxi_pad_behind");
    }
    {  // A retry of level 1: its cut scene offers the skip from the second viewing on.
        Session s("guide1skip.db");
        GameApp g(s.cfg);
        saved::write(g.store(), saved::Level1CutSceneViews, 1);
        begin_level(g, 1, 1, 0, 1, 6.0);
        run(g, 1.0);
        SceneObject* robot = g.engine().find("Robot");
        SceneObject* goal = g.engine().find("robot_checkpoint");
        ASSERT_TRUE(robot && goal);
        robot->set_position(goal->position());
        run(g, 3.0);
        shots.shoot(g, "33_cut_scene_skip");
    }
    {  // Level 2 in the air: the next ring, and the arrow once it is out of view.
        Session s("guide2.db");
        GameApp g(s.cfg);
        begin_level(g, 1, 2, 2, 1, 7.0);
        g.engine().input().push_key({Key::shift, true});
        run(g, 18.0);
        g.engine().input().push_key({Key::shift, false});
        shots.shoot(g, "24_marker_next_ring");
        g.engine().input().push_key({Key::right, true});
        run(g, 4.0);
        g.engine().input().push_key({Key::right, false});
        shots.shoot(g, "25_edge_arrow");
        run(g, 2.0);
        press_key(g, Key::c);
        shots.shoot(g, "30_camera_cockpit");
    }
    {  // A big plane: the chase, and the far chase two presses of C on.
        Session s("guide4.db");
        GameApp g(s.cfg);
        begin_level(g, 1, 2, 7, 1, 7.0);
        g.engine().input().push_key({Key::shift, true});
        run(g, 20.0);
        shots.shoot(g, "31_camera_chase_big_plane");
        press_key(g, Key::c);
        press_key(g, Key::c);
        run(g, 0.5);
        shots.shoot(g, "32_camera_far_chase");
    }
    // The cockpit of each family of plane, in level 2's air: trainer, biplane, twin, airliner.
    for (const auto& [plane, shot] : {std::pair{0, "30a_cockpit_light"}, std::pair{2, "30b_cockpit_open"},
                                      std::pair{4, "30c_cockpit_turboprop"}, std::pair{7, "30d_cockpit_jet"}}) {
        Session s("guide5.db");
        GameApp g(s.cfg);
        begin_level(g, 1, 2, plane, 1, 7.0);
        g.engine().input().push_key({Key::shift, true});
        run(g, 6.0);
        g.engine().input().push_key({Key::shift, false});
        press_key(g, Key::c);
        run(g, 1.0);
        shots.shoot(g, shot);
    }
    {  // A ring flown past: the notice under the clock and the arrow saying which way to turn.
        Session s("guide6.db");
        GameApp g(s.cfg);
        begin_level(g, 1, 2, 0, 1, 7.0);
        SceneObject* ring = g.engine().find("checkpoint_1");
        SceneObject* plane = g.engine().find("AirPlaneFly_0");
        ASSERT_TRUE(ring && plane);
        const glm::vec3 right = glm::normalize(glm::cross(ring->forward(), glm::vec3(0.0f, 1.0f, 0.0f)));
        plane->set_position(ring->position() - ring->forward() * 60.0f + right * 50.0f);
        plane->set_rotation(ring->rotation());
        run(g, 4.0);
        shots.shoot(g, "25b_missed_ring");
    }
    {  // A cloud seen from its own height, then from inside it.
        Session s("guide7.db");
        GameApp g(s.cfg);
        begin_level(g, 1, 2, 0, 1, 7.0);
        SceneObject* field = g.engine().find("Clouds");
        SceneObject* plane = g.engine().find("AirPlaneFly_0");
        ASSERT_TRUE(field && plane);
        SceneObject* big = nullptr;
        for (SceneObject* c : field->children())
            if (c->local_scale().x > 100.0f && (!big || c->position().z < big->position().z)) big = c;
        ASSERT_TRUE(big);
        const float height = big->local_scale().y * big->children().front()->local_scale().y;
        const glm::vec3 heart = big->position() + glm::vec3(0.0f, height * 0.5f, 0.0f);
        plane->set_position(heart - glm::vec3(0.0f, 0.0f, big->local_scale().x * 0.5f + 160.0f));
        plane->set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        run(g, 1.2);
        shots.shoot(g, "42_cloud_level");
        plane->set_position(heart - glm::vec3(0.0f, 0.0f, 20.0f));
        run(g, 0.3);
        shots.shoot(g, "43_cloud_inside");
    }
    const struct {
        int level;
        const char* shot;
        double before_ok, after_start;
    } grounds[] = {
        {3, "26_marker_landing_runway", 7.0, 3.0},
        {4, "27_marker_parking_bay", 13.0, 6.0},
        {6, "28_marker_tanker_drop_off", 8.0, 9.0},
        {7, "29_marker_cargo_drop_off", 8.0, 9.0},
    };
    for (const auto& c : grounds) {
        Session s("guide3.db");
        GameApp g(s.cfg);
        begin_level(g, 1, c.level, 4, 1, c.before_ok);
        run(g, c.after_start);
        shots.shoot(g, c.shot);
    }
}

}  // namespace
}  // namespace nq::gallery
