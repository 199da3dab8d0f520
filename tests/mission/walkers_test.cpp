// The robot pilot's hand-over, the waypoint walkers with their shared speeds, the scripted plane
// and the walk-cycle switch.
#include "mission/character_animation.h"
#include "mission/robot_control.h"

#include "mission/mission_scene.h"

#include <glm/geometric.hpp>

namespace nq {
namespace {

using test::MissionScene;

// The mover carries the robot along z at 5 units a second into two pads 3 units apart, so the
// second is entered about 0.6 s after the first, within the 1 s run that follows the hand-over. A
// pad that has done its work is gone from the engine, which is why a missing "goal" and a
// surviving "second" together show a single hand-over.
TEST_F(MissionScene, RobotAtItsCheckpointHandsOverToTheCutSceneOnce) {
    select(1, 1);
    play([](Engine& e) {
        SceneObject& robot = e.create("robot");
        robot.add<test::Mover>().velocity = {0, 0, 5};
        RobotControl& rc = make_robot_control(robot);
        SceneObject& cam = e.create("l1 cam");
        cam.hide();
        rc.l1Cam1Anim = ObjectHandle(&cam);
        add_checkpoint_pad(e, {0, 0, 10}, {4, 3, 1}).set_name("goal");
        add_checkpoint_pad(e, {0, 0, 13}, {4, 3, 1}).set_name("second");  // 0.6 s later
    });
    const double at = run_until([&] { return obj("l1 cam").shown(); }, 3.0);
    ASSERT_GT(at, 0.0);
    EXPECT_EQ(engine.find("goal"), nullptr);
    for (const ObjectHandle& b : gm->RobotControllerButton) EXPECT_FALSE(b->shown());
    EXPECT_FALSE(gm->Robot->shown()) << "the cut scene has begun";
    EXPECT_FALSE(gm->RobotCamera->shown());
    EXPECT_TRUE(gm->Level1StaticPlane[0]->shown());
    run(1.0);
    EXPECT_NE(engine.find("second"), nullptr) << "entered inside the latch: left alone";
    EXPECT_FALSE(GameManager::LevelCompleted) << "the robot wins nothing itself";
}

// Both walkers draw on one shared speed. The other robot gets a path of 100 units, far too long to
// finish here, so its halt can only come from the first one's arrival.
TEST_F(MissionScene, RobotWalkerStopsHalfAUnitShortAndHaltsEveryOtherRobotWalker) {
    play([](Engine& e) {
        make_robot_walk(e.create("robot"), add_waypoints(e, "walk", {{0, 0, 0}, {0, 0, 6}}));
        SceneObject& other = e.create("other robot");
        other.set_position({20, 0, 0});
        make_robot_walk(other, add_waypoints(e, "long walk", {{20, 0, 0}, {20, 0, 100}}));
    });
    SceneObject& robot = obj("robot");
    Animator& anim = *robot.get<Animator>();
    EXPECT_TRUE(anim.get_bool("is_walk"));
    // The first waypoint lies where the robot already stands, and passing it costs a frame without
    // movement. The walk at 3 units a second begins with the second step.
    step();
    EXPECT_EQ(robot.position(), glm::vec3(0.0f)) << "on its first waypoint: passed, not walked";
    step();
    EXPECT_NEAR(robot.position().z, 3.0f * test::frame_dt, 1e-5f) << "heading for the second";
    const double stopped = run_until([&] { return !anim.get_bool("is_walk"); }, 3.0);
    // The walker stops within 0.5 of the waypoint at z 6, so it covers 5.5 units at 3 units a
    // second: 5.5 / 3 = 1.83 s. The tolerance takes in the motionless first frame and the rounding
    // to whole frames.
    EXPECT_NEAR(stopped, 1.83, 0.06);
    const float short_by = 6.0f - robot.position().z;
    // The robot can pass the 0.5 mark by part of a frame's travel before it halts. The lower bound
    // allows for that, yet still catches a walker that goes on to the waypoint itself.
    EXPECT_GT(short_by, 0.35f);
    EXPECT_LT(short_by, 0.5f);
    EXPECT_NEAR(robot.forward().z, 1.0f, 1e-4f) << "facing the last waypoint";
    const glm::vec3 rest = robot.position();
    const glm::vec3 other_rest = obj("other robot").position();
    run(1.0);
    EXPECT_EQ(robot.position(), rest);
    EXPECT_EQ(obj("other robot").position(), other_rest) << "the shared speed is 0 now";
    EXPECT_TRUE(obj("other robot").get<Animator>()->get_bool("is_walk")) << "its walk cycle plays on";
}

// Movement is measured for all four before the win, since a walker that had not set off at all
// would otherwise pass the halt check unnoticed.
TEST_F(MissionScene, PathFollowersHaltWithinAFrameOfTheWinWhileTheOtherWalkersGoOn) {
    play([](Engine& e) {
        add_ground(e, {0, 0, 0}, {120, 1, 120}, true);
        const std::vector<glm::vec3> square = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
        for (const char* name : {"tug", "bus"}) make_path_follower(e.create(name), add_waypoints(e, name, square));
        make_char_walk(e.create("crew"), add_waypoints(e, "crew", square), 1.5f);
        SceneObject& pax = e.create("passenger");
        pax.set_position({-30, 0, -30});
        make_path_follower2(pax, add_waypoints(e, "pax", {{30, 0, -30}, {30, 0, 30}}));
    });
    run(1.0);
    const char* names[] = {"tug", "bus", "crew", "passenger"};
    std::vector<glm::vec3> before;
    for (const char* n : names) before.push_back(obj(n).position());
    run(1.0);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_GT(glm::distance(obj(names[i]).position(), before[i]), 1.0f) << names[i];

    GameManager::LevelCompleted = true;
    // One frame is let through before the positions are recorded, as the halt may take that long
    // to show. From then on the tug and the bus must match exactly.
    step();
    std::vector<glm::vec3> frozen;
    for (const char* n : names) frozen.push_back(obj(n).position());
    run(2.0);
    EXPECT_EQ(obj("tug").position(), frozen[0]);
    EXPECT_EQ(obj("bus").position(), frozen[1]);
    // At 1.5 units a second the crew covers about 3 units in 2 s, clear of the bound of 2. Its
    // first corner is some 28 units from the start, so no turn shortens the straight distance
    // measured here.
    EXPECT_GT(glm::distance(obj("crew").position(), frozen[2]), 2.0f);
    EXPECT_GT(glm::distance(obj("passenger").position(), frozen[3]), 2.0f);
}

TEST_F(MissionScene, CargoCarrierVanishesOnTheFrameItReachesItsLastWaypoint) {
    play([](Engine& e) {
        make_char_load(e.create("porter"), add_waypoints(e, "porter", {{0, 0, 0}, {0, 0, 5}}), 2.0f);
    });
    // Arrival destroys the object, so a handle is kept and not a reference: alive() can still be
    // asked afterwards.
    ObjectHandle porter(&obj("porter"));
    glm::vec3 last(0.0f), before_last(0.0f);
    // Positions are read before the step, so when the loop ends, last is where the final frame
    // began and before_last where the one before it began. The 5 units take about 2.5 s at 2 units
    // a second; the cap of 600 frames keeps a porter that does not arrive from hanging the test.
    for (int i = 0; i < 600 && porter.alive(); ++i) {
        before_last = last;
        last = porter->position();
        step();
    }
    ASSERT_FALSE(porter.alive());
    EXPECT_LT(glm::distance(last, glm::vec3(0, 0, 5)), 0.5f) << "the frame began within reach";
    EXPECT_GE(glm::distance(before_last, glm::vec3(0, 0, 5)), 0.5f) << "and the one before did not";
}

// The guard has 5 units to go (a 3-4-5 triangle) at 2 units a second, so it arrives after 2.5 s of
// the first 3. With a single waypoint the loop's next target is the same point, and exact equality
// shows that it neither overshoots nor jitters there.
TEST_F(MissionScene, LoopingWalkerWithOneWaypointWalksThereAndStays) {
    play([](Engine& e) { make_char_walk(e.create("guard"), add_waypoints(e, "post", {{3, 0, 4}}), 2.0f); });
    run(3.0);
    EXPECT_EQ(obj("guard").position(), glm::vec3(3, 0, 4));
    run(1.0);
    EXPECT_EQ(obj("guard").position(), glm::vec3(3, 0, 4));
}

TEST_F(MissionScene, TruckWheelsSpinByTheirDirectionUntilTheTruckStops) {
    play([](Engine& e) {
        for (auto [name, forward] : {std::pair{"fuel truck", true}, std::pair{"baggage truck", false}}) {
            SceneObject& truck = e.create(name);
            SceneObject& wheel = e.create(std::string(name) + " wheel", &truck);
            make_truck_anim(truck, add_waypoints(e, name, {{0, 0, 0}, {0, 0, 3}}), {ObjectHandle(&wheel)}, forward);
        }
    });
    step();
    const float fwd = obj("fuel truck wheel").local_euler_angles().x;
    // Euler angles read back as values from 0 to 360, so a turn of -10 degrees shows as 350. Both
    // are read after a single frame, before further turning adds up.
    const float back = obj("baggage truck wheel").local_euler_angles().x;
    EXPECT_NEAR(fwd, 10.0f, 1e-3f);
    EXPECT_NEAR(back, 350.0f, 1e-3f) << "the other way: -10 degrees";
    run(2.0);
    SceneObject& truck = obj("fuel truck");
    EXPECT_GT(truck.position().z, 2.5f);
    EXPECT_LT(truck.position().z, 3.0f) << "stops short of its last waypoint";
    const glm::vec3 rest = truck.position();
    const glm::quat wheel = obj("fuel truck wheel").local_rotation();
    run(1.0);
    EXPECT_EQ(truck.position(), rest);
    EXPECT_EQ(obj("fuel truck wheel").local_rotation(), wheel) << "a stopped truck's wheels stand still";
    EXPECT_EQ(truck.get<TruckAnim>()->speed, 0.0f);
}

TEST_F(MissionScene, WalkersWithAnEmptyPathDoNothing) {
    play([](Engine& e) {
        add_ground(e, {0, 0, 0}, {40, 1, 40}, true);
        // The start is about 2.24 units from the origin, so a walker that took an empty path for a
        // waypoint at zero would be seen leaving.
        for (const char* name : {"robot", "truck", "porter", "crew", "tug", "passenger"})
            e.create(name).set_position({1, 0, 2});
        make_robot_walk(*e.find("robot"), {});
        make_truck_anim(*e.find("truck"), {}, {}, true);
        make_char_load(*e.find("porter"), {}, 2.0f);
        make_char_walk(*e.find("crew"), {}, 2.0f);
        make_path_follower(*e.find("tug"), {});
        make_path_follower2(*e.find("passenger"), {});
    });
    run(1.0);
    for (const char* name : {"robot", "truck", "porter", "crew", "tug", "passenger"})
        EXPECT_LT(glm::distance(obj(name).position(), glm::vec3(1, 0, 2)), 0.3f)
            << name;  // the agent stands on the mesh
}

// The solo plane is set up as play begins, while the hidden one waits until it is shown 2 s in.
// The level end at 5 s therefore belongs to the solo plane; the other's own would fall at about 7
// s.
TEST_F(MissionScene, ScriptedPlaneShowsItsBalloonsAndEndsTheLevelFiveSecondsAfterSetUp) {
    play([](Engine& e) {
        SceneObject& target = e.create("target");
        target.set_position({0, 0, 100});
        SceneObject& plane = e.create("plane");
        plane.hide();
        PlaneMove& move = make_plane_move(plane, ObjectHandle(&target), 4.0f);
        for (auto [field, name] :
             {std::pair{&move.baloon1, "b1"}, std::pair{&move.baloon2, "b2"}, std::pair{&move.baloon3, "b3"}}) {
            SceneObject& b = e.create(name);
            b.hide();
            *field = ObjectHandle(&b);
        }
        SceneObject& solo = e.create("solo plane");
        solo.set_position({50, 0, 0});
        make_plane_move(solo, ObjectHandle(&target), 1.0f);
    });
    EXPECT_FALSE(obj("b1").shown());
    run(2.0);
    EXPECT_FALSE(at_level_end()) << "the solo plane's level end is 5 s after its own set-up";
    obj("plane").show();
    // No frame runs between show() and this check, so the balloons have to appear within show()
    // itself.
    EXPECT_TRUE(obj("b1").shown() && obj("b2").shown() && obj("b3").shown());
    run(2.0);
    EXPECT_NEAR(obj("plane").position().z, 8.0f, 0.1f);
    EXPECT_NEAR(glm::distance(obj("solo plane").position(), glm::vec3(50, 0, 0)), 4.0f, 0.1f);
    // run_until reports the time on the scene's clock, not the length of the wait: 4 s have
    // already been run, and about 1 s more gives 5.
    const double end = run_until([&] { return at_level_end(); }, 2.0);
    EXPECT_NEAR(end, 5.0, 1.5 * test::frame_dt) << "not there yet, and the level ends all the same";
}

TEST_F(MissionScene, WalkCycleSwitchFindsTheFiguresAnimator) {
    play([](Engine& e) {
        SceneObject& figure = e.create("figure");
        // The Animator sits on a child and the figure has none of its own, so the switch has to
        // search below the object it is on.
        e.create("rig", &figure).add<Animator>();
        figure.add<CharacterAnimation>();
    });
    auto& ca = *obj("figure").get<CharacterAnimation>();
    Animator& anim = *obj("rig").get<Animator>();
    ca.startWalk();
    EXPECT_TRUE(anim.get_bool("is_walk"));
    ca.EndWalk();
    EXPECT_FALSE(anim.get_bool("is_walk"));
}

}  // namespace
}  // namespace nq
