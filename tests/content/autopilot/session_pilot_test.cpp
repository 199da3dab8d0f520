// The autopilot at the controls of each kind of vehicle the player is handed, on the real vehicle
// components, physics triggers and mission behaviours: it must take every checkpoint of a small
// course through its hold buttons or its controller alone, with two pads close enough together
// that the second only counts if it waits out the latch of the first, and an obstacle to go round
// (touching it would end the session as a crash).
#include "driver/autopilot/autopilot.h"
#include "content/gameplay/level_data.h"
#include "content/mission_objects.h"
#include "content/vehicle_objects.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicles/ground_vehicle_model.h"
#include "session/game_manager.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

namespace nq {
namespace {

struct Course {
    const char* vehicle;
    std::function<void(Engine&)> build;  // the vehicle with its controls and any obstacles, on open ground
    std::vector<glm::vec3> pads;         // ground pads, or rings when `rings`
    bool rings = false;
    double seconds;  // game time allowed
};

void PrintTo(const Course& c, std::ostream* os) { *os << c.vehicle; }

SceneObject& controls_canvas(Engine& e) {
    SceneObject& c = e.create("controls");
    c.add<Canvas>();
    return c;
}

const Course courses[] = {
    {"robot",
     [](Engine& e) {
         const DirectionButtons b = make_robot_buttons(e, controls_canvas(e));
         SceneObject& robot = e.create("Robot");
         add_robot_walk(robot, b);
         make_robot_control(robot);
     },
     {{12.0f, 0.0f, 20.0f}, {-6.0f, 0.0f, 8.0f}},
     false,
     40.0},
    {"taxiing plane",
     [](Engine& e) {
         const DriveControlWidgets c = make_drive_canvas(e, "AirPlaneDriveCanvas");
         SceneObject& plane = make_taxiing_plane(e, "AirplaneDrive", builtin_planes()[0], c.buttons);
         plane.add<RigidBody>().kinematic = true;  // its driving model moves it
         make_level_complete(plane, {8.0f, 2.5f, 8.0f});
         add_hurdle(e, {-18.0f, 0.0f, 84.0f}, {36.0f, 3.0f, 3.0f}, -35.0f);  // a parked plane across the way
     },
     {{0.0f, 0.0f, 60.0f}, {0.0f, 0.0f, 70.0f}, {-40.0f, 0.0f, 100.0f}},
     false,
     60.0},
    {"fuel tanker turning about",
     [](Engine& e) {
         const DriveControlWidgets c = make_drive_canvas(e, "VehicleCanvas");
         SceneObject& tanker = make_ground_vehicle(e, "Level6Tanker", GroundVehicleKind::fuel_tanker, c.buttons);
         tanker.add<RigidBody>().kinematic = true;
         make_level_complete(tanker, {2.6f, 3.0f, 9.0f});
     },
     {{10.0f, 0.0f, -40.0f}, {30.0f, 0.0f, -50.0f}},
     false,
     60.0},
    {"flying plane",
     [](Engine& e) {
         SceneObject& canvas = controls_canvas(e);
         const FlightControlWidgets w = make_flight_controls(e, canvas);
         SceneObject& plane = make_flying_plane(e, "AirPlaneFly", builtin_planes()[0], w);
         plane.set_position({0.0f, builtin_planes()[0].flight.gear_height, 0.0f});
         make_player(plane, {10.0f, 2.5f, 8.0f});
     },
     {{0.0f, 50.0f, 700.0f}, {-200.0f, 80.0f, 1100.0f}, {-600.0f, 90.0f, 1200.0f}},
     true,
     90.0},
};

class SessionPilot : public ::testing::TestWithParam<Course> {
protected:
    void SetUp() override { saved_goal_ = GameManager::levelCheckPoint; }
    void TearDown() override { GameManager::levelCheckPoint = saved_goal_; }
    int saved_goal_ = 0;
};

TEST_P(SessionPilot, TakesEveryCheckpointThroughThePlayersControls) {
    const Course& course = GetParam();
    GameApp game(GameConfig{});
    // A parking level counts its checkpoints up to the goal: none of them ends the session early.
    saved::write(game.store(), saved::SelectMode, 1);
    saved::write(game.store(), saved::SelectLevel, 4);
    GameManager::levelCheckPoint = static_cast<int>(course.pads.size()) + 1;
    std::vector<ObjectHandle> checkpoints;
    game.engine().register_scene(static_cast<int>(saved::SceneId::GamePlay), "GamePlay", [&](Engine& e) {
        // The session's level table, which tells the vehicles what kind of level this is; its
        // controller's own steps stay out of these courses.
        SceneObject& session = e.create("GameManager");
        session.hide();
        GameManager& gm = session.add<GameManager>();
        gm.levelTable = level_table(builtin_level_layouts());
        GameManager::Instance = Ref<GameManager>(&gm);
        add_ground(e, {0.0f, 0.0f, 0.0f}, {4000.0f, 2.0f, 4000.0f}, false);
        course.build(e);
        for (const glm::vec3& at : course.pads)
            checkpoints.push_back(course.rings ? add_checkpoint_ring(e, at, 0.0f, 14.0f)
                                               : add_checkpoint_pad(e, at, {6.0f, 3.0f, 6.0f}));
    });
    game.start("GamePlay");
    Autopilot pilot(game, {{1, 4}});
    auto taken = [&] {
        return std::count_if(checkpoints.begin(), checkpoints.end(), [](const ObjectHandle& h) { return !h.alive(); });
    };
    auto playing = [&] { return game.engine().scene_name() == "GamePlay"; };
    long passed = 0;
    while (playing() && game.engine().time() < course.seconds && passed < static_cast<long>(checkpoints.size())) {
        pilot.act();
        game.step(1);
        if (playing()) passed = taken();
    }
    EXPECT_EQ(passed, static_cast<long>(checkpoints.size()))
        << course.vehicle << " after " << game.engine().time() << " s";
    for (int i = 0; i < 150 && playing(); ++i) {
        pilot.act();
        game.step(1);
    }
    EXPECT_TRUE(playing()) << course.vehicle << " crashed";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, SessionPilot, ::testing::ValuesIn(courses),
                         [](const ::testing::TestParamInfo<Course>& info) {
                             std::string name = info.param.vehicle;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
}  // namespace nq
