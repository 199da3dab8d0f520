// Every level of both modes, on the real GamePlay scene with its physics: the player's vehicle is
// put through each of the level's checkpoints in turn (the buttons that hand it over pressed as a
// player presses them), and the level must end in "GameEnd" as won. Crashes into the sea and into
// a building end it as lost. What the checkpoints' contacts, the win paths and the closing cut
// scenes do between them is proved here; flying there by hand is level_flights_test.cpp's.
#include "session/gameplay_session.h"

#include "content/gameplay/checkpoint_guide.h"
#include "content/planes/plane_record.h"
#include "mission/level_complete.h"
#include "mission/player.h"
#include "platform/vehicles/flight_controller.h"

#include <algorithm>

namespace nq::test {
namespace {

struct LevelPaths : GameplaySession {
    void SetUp() override { GameManager::LevelCompleted = false; }

    bool ended() { return engine().scene_name() == "GameEnd"; }

    // The level's checkpoints in their order: children of the level object named checkpoint_1, _2 ...
    std::vector<ObjectHandle> checkpoints(const ObjectHandle& level) {
        std::vector<std::pair<int, ObjectHandle>> found;
        for (SceneObject* c : level.get()->children())
            if (c->tag() == "checkpoint" && c->name().rfind("checkpoint_", 0) == 0)
                found.emplace_back(std::stoi(c->name().substr(11)), ObjectHandle(c));
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<ObjectHandle> out;
        for (auto& [n, h] : found) out.push_back(h);
        return out;
    }

    // Puts the vehicle in the checkpoint, facing its way, for a few frames; then waits out the latch.
    void pass(SceneObject& vehicle, const ObjectHandle& checkpoint, float lift = 0.0f) {
        ASSERT_TRUE(checkpoint.alive()) << "taken already";
        ASSERT_TRUE(checkpoint.get()->shown()) << checkpoint.get()->name() << " is not in play";
        vehicle.set_position(checkpoint.get()->position() + glm::vec3(0.0f, lift, 0.0f));
        vehicle.set_rotation(checkpoint.get()->rotation());
        frames(3);
        EXPECT_FALSE(checkpoint.alive()) << "a checkpoint taken is gone";
        seconds(2.1);
    }

    void start_up(const StartupButtons& set) {
        for (int i = 0; i < 3; ++i) tap(set.buttons[static_cast<std::size_t>(i)]);
    }
    void start_up() {
        for (const Ref<Button>* b : {&pui().DoorBtn, &pui().PressureBtn, &pui().StartButton}) tap(*b);
    }

    // Waits for the level end; the seconds it took.
    double until_end(double limit) {
        const double from = engine().time();
        while (!ended() && engine().time() - from < limit) frames(1);
        return engine().time() - from;
    }

    void expect_won(const char* what, double limit) {
        const double took = until_end(limit);
        EXPECT_TRUE(ended()) << what << ": no level end within " << limit << " s";
        EXPECT_TRUE(GameManager::LevelCompleted) << what;
        (void)took;
    }

    GameplayScene scene;
    void begin(const Selection& s) {
        engine().register_scene(1, "GamePlay", [this](Engine& e) { scene = build_gameplay(e); });
        start(s);
    }
};

TEST_F(LevelPaths, EveryFlightOfModeTwoEndsWonThroughItsRings) {
    for (int level = 1; level <= saved::levels_in(2); ++level) {
        SCOPED_TRACE("mode 2 level " + std::to_string(level));
        // A plane of the hangar for each level, round again past the last plane.
        const int plane = (level - 1) % static_cast<int>(builtin_planes().size());
        begin({2, level, plane});
        confirm_goal();
        start_up();
        SceneObject& fly = *gm().AirPlaneFly[static_cast<std::size_t>(plane)].get();
        ASSERT_TRUE(fly.shown());
        const auto rings = checkpoints(gm().mode2Level[static_cast<std::size_t>(level - 1)]);
        ASSERT_EQ(static_cast<int>(rings.size()), GameManager::levelCheckPoint);
        auto colour = [](const ObjectHandle& r) { return r.get()->get_in_children<MeshRenderer>()->material().color; };
        const CheckpointGuide& guide =
            *gm().mode2Level[static_cast<std::size_t>(level - 1)].get()->get<CheckpointGuide>();
        for (std::size_t k = 0; k < rings.size(); ++k) {
            EXPECT_EQ(colour(rings[k]), guide.next) << "ring " << k + 1 << " is the one to fly through now";
            if (k + 1 < rings.size()) {
                EXPECT_EQ(colour(rings[k + 1]), guide.later);
            }
            pass(fly, rings[k]);
        }
        EXPECT_EQ(text(scene.hud.checkpoint_text), std::to_string(rings.size()) + "/" + std::to_string(rings.size()));
        // 3 s after the last ring the fly-away takes over from where the plane is; its mover ends the level.
        EXPECT_TRUE(fly.shown());
        seconds(1.0);
        EXPECT_FALSE(fly.shown());
        EXPECT_TRUE(shown(scene.planes.fly_away_cut_scene, plane));
        expect_won("fly-away", 8.0);
    }
}

TEST_F(LevelPaths, ModeOneFlightsAndLandingsEndWon) {
    struct Case {
        int level;
        bool landing;
    };
    for (const Case c : {Case{2, false}, Case{3, true}, Case{8, false}, Case{9, true}}) {
        SCOPED_TRACE("mode 1 level " + std::to_string(c.level));
        const int plane = c.level;
        begin({1, c.level, plane});
        confirm_goal();
        start_up();
        SceneObject& fly = *gm().AirPlaneFly[static_cast<std::size_t>(plane)].get();
        ASSERT_TRUE(fly.shown());
        for (const ObjectHandle& r : checkpoints(gm().mode1Level[static_cast<std::size_t>(c.level - 1)])) pass(fly, r);
        if (c.landing) {
            EXPECT_TRUE(shown(gm().AirPlaneLandCutScene, plane)) << "the landing replaces the plane";
            EXPECT_FALSE(fly.shown());
        }
        expect_won(c.landing ? "landing" : "fly-away", c.landing ? 16.0 : 8.0);
    }
}

TEST_F(LevelPaths, RobotWalkCutSceneAndTaxiEndTheFirstLevelWon) {
    begin({1, 1, 4});
    confirm_goal();
    SceneObject& robot = *gm().Robot.get();
    pass(robot, scene.levels.robot_checkpoint);
    for (const auto& b : gm().RobotControllerButton) EXPECT_FALSE(shown(b));
    seconds(38.5);
    ASSERT_TRUE(shown(gm().Level1interior)) << "the cut scene ends in the cockpit";
    start_up(scene.cutscenes.interior_buttons);
    SceneObject& taxi = *gm().AirplaneDrive[4].get();
    ASSERT_TRUE(taxi.shown());
    pass(taxi, scene.levels.level1_taxi_checkpoint);
    expect_won("taxi", 3.0);
}

TEST_F(LevelPaths, ParkingLevelsEndWonAfterTheirSequence) {
    for (int level : {4, 10}) {
        SCOPED_TRACE("mode 1 level " + std::to_string(level));
        begin({1, level, 6});
        confirm_goal();
        seconds(12.1);
        start_up(scene.hud.plane_panel);
        SceneObject& taxi = *gm().AirplaneDrive[6].get();
        ASSERT_TRUE(taxi.shown());
        for (const ObjectHandle& p : checkpoints(gm().mode1Level[static_cast<std::size_t>(level - 1)])) pass(taxi, p);
        EXPECT_TRUE(shown(scene.levels.stand_plane));
        EXPECT_FALSE(shown(gm().AirplaneDriveCameraParent, 6));
        seconds(6.5);
        EXPECT_TRUE(shown(scene.levels.crew)) << "the crew come out 6 s after the last pad";
        expect_won("parking", 16.0);
    }
}

TEST_F(LevelPaths, HangarTankerAndCargoLevelsEndWon) {
    begin({1, 5, 2});
    confirm_goal();
    seconds(6.1);
    start_up();
    SceneObject& taxi = *gm().AirplaneDrive[2].get();
    ASSERT_TRUE(taxi.shown());
    pass(taxi, checkpoints(gm().mode1Level[4]).front());
    expect_won("hangar", 3.0);

    begin({1, 6, 0});
    confirm_goal();
    seconds(8.1);
    pass(*gm().Level6Tanker.get(), checkpoints(gm().mode1Level[5]).front());
    expect_won("refuel", 3.0);

    begin({1, 7, 0});
    confirm_goal();
    seconds(8.1);
    for (const ObjectHandle& p : checkpoints(gm().mode1Level[6])) pass(*gm().Level7PickUp.get(), p);
    EXPECT_TRUE(shown(scene.levels.cargo_cut_scene));
    seconds(5.5);
    EXPECT_TRUE(shown(scene.hud.cargo_slider)) << "the loading bar comes halfway";
    expect_won("cargo", 6.0);
}

TEST_F(LevelPaths, SeaAndBuildingsAreCrashes) {
    begin({2, 1, 0});
    confirm_goal();
    start_up();
    SceneObject& fly = *gm().AirPlaneFly[0].get();
    frames(1);
    fly.set_position(scene.world.sea.get()->position() + glm::vec3(0.0f, -3.0f, 4000.0f));
    frames(3);
    EXPECT_FALSE(ended());
    EXPECT_LE(until_end(3.0), 2.2) << "the level ends 2 s after the plane meets the sea";
    EXPECT_FALSE(GameManager::LevelCompleted);

    // The tanker driven into the plane it is meant to refuel.
    begin({1, 6, 0});
    confirm_goal();
    seconds(8.1);
    SceneObject& tanker = *gm().Level6Tanker.get();
    SceneObject* hull = level_hurdle(6);
    ASSERT_NE(hull, nullptr);
    tanker.set_position(hull->position());
    frames(3);
    EXPECT_LE(until_end(3.0), 2.2);
    EXPECT_FALSE(GameManager::LevelCompleted);
}

}  // namespace
}  // namespace nq::test
