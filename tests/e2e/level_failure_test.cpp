// A lost level says why: on the real GamePlay scene, a plane put down in the sea, the tanker driven
// into the plane it should refuel, and a flight left until its clock runs out. The wreck stops and
// burns with a bang where it hit, the trace names the reason once, and the failure panel gives it
// under "LEVEL FAILED" with a tip for the next try.
#include "session/gameplay_session.h"

#include "levelend/game_end.h"
#include "mission/player.h"
#include "platform/vehicles/flight_controller.h"
#include "session/level_table.h"

#include <algorithm>
#include <functional>

namespace nq::test {
namespace {

struct LevelFailure : GameplaySession {
    GameplayScene scene;
    std::vector<std::string> traced;

    void SetUp() override {
        GameManager::LevelCompleted = false;
        saved::write(store(), saved::AdsStatus, 1);  // the result follows at once, no interstitial
        engine().set_trace([this](const std::string& line) { traced.push_back(line); });
        engine().register_scene(1, "GamePlay", [this](Engine& e) { scene = build_gameplay(e); });
    }
    void TearDown() override { GameManager::LevelCompleted = false; }

    bool ended() { return engine().scene_name() == "GameEnd"; }
    void start_up() {
        for (const Ref<Button>* b : {&pui().DoorBtn, &pui().PressureBtn, &pui().StartButton}) tap(*b);
    }
    int traced_count(const std::string& what) {
        return static_cast<int>(std::count_if(traced.begin(), traced.end(), [&](const std::string& l) {
            return l.size() > what.size() && l.compare(l.size() - what.size(), what.size(), what) == 0 &&
                l[l.size() - what.size() - 1] == ' ';
        }));
    }
    std::string failure_text(const char* field) {
        GameEnd* screen = GameEnd::Instance.get();
        if (!screen) return "(no level end)";
        return text(std::string(field) == "reason" ? screen->failReasonText : screen->failTipText);
    }
    // From the crash on: the wreck keeps its place, the bang and the burst play once.
    void expect_wreck(SceneObject& vehicle, const ParticleEffect& burst) {
        frames(2);
        const glm::vec3 hit = vehicle.position();
        seconds(1.0);
        EXPECT_LT(glm::distance(vehicle.position(), hit), 0.01f) << "the wreck flies or drives on";
        EXPECT_EQ(burst.plays(), 1);
        EXPECT_GT(burst.particles().size(), 0u) << "the explosion is seen where it happened";
        EXPECT_EQ(scene.hud.blast->plays(), 1) << "and heard";
    }
    void expect_failure_panel(const char* word, const char* reason) {
        seconds(4.1);  // the wreck's wait, then the level end's 2 s and the frame its move-on test takes
        ASSERT_TRUE(ended());
        EXPECT_EQ(traced_count("fail " + std::string(word)), 1) << "one trace line names the reason";
        EXPECT_TRUE(GameEnd::Instance->levelFailPannel->shown());
        EXPECT_EQ(failure_text("reason"), reason);
        EXPECT_EQ(failure_text("tip").rfind("Tip: ", 0), 0u) << failure_text("tip");
    }
};

TEST_F(LevelFailure, PlaneInTheSeaStopsBurnsAndIsNamed) {
    start({2, 1, 0});
    confirm_goal();
    start_up();
    seconds(1.0);
    // Flying low over the open sea, the stick pushed: the plane dives in.
    SceneObject& fly = *gm().AirPlaneFly[0].get();
    fly.set_position(scene.world.sea.get()->position() + glm::vec3(0.0f, 25.0f, 2300.0f));
    engine().input().push_key({Key::down, true});
    for (int i = 0; i < 60 * 10 && GameManager::LevelFailReason == FailReason::none; ++i) frames(1);
    engine().input().push_key({Key::down, false});
    expect_wreck(fly, *fly.find_child("blastParticle")->get<ParticleEffect>());
    EXPECT_EQ(GameManager::LevelFailReason, FailReason::sea);
    expect_failure_panel("sea", "YOU CRASHED INTO THE SEA");
}

// Level 3's approach begins far out over the sea, past the island's ground: a dive from there must
// meet the water too, not an invisible floor above it.
TEST_F(LevelFailure, DiveIntoTheOpenSeaFromTheApproachIsASeaCrash) {
    start({1, 3, 0});
    confirm_goal();
    start_up();
    SceneObject& fly = *gm().AirPlaneFly[0].get();
    frames(1);
    // Out there the readout counts from the waves, not from the sea bed under them.
    const FlightController& fc = *fly.get<FlightController>();
    const float above_waves = fly.position().y - fc.params.gear_height - scene.world.sea.get()->position().y;
    EXPECT_NEAR(static_cast<float>(fc.snapshot().altitude), above_waves, 1.5f);
    EXPECT_EQ(engine().find("t_altitude")->get<TextLabel>()->text, std::to_string(fc.snapshot().altitude));
    engine().input().push_key({Key::s, true});
    for (int i = 0; i < 60 * 20 && GameManager::LevelFailReason == FailReason::none; ++i) frames(1);
    engine().input().push_key({Key::s, false});
    EXPECT_EQ(GameManager::LevelFailReason, FailReason::sea) << "the plane came down at " << fly.position().y;
    EXPECT_LT(fly.position().y, scene.world.sea.get()->position().y + 3.0f) << "where the water is";
    expect_failure_panel("sea", "YOU CRASHED INTO THE SEA");
}

TEST_F(LevelFailure, TankerIntoThePlaneStopsBurnsAndIsNamed) {
    start({1, 6, 0});
    confirm_goal();
    seconds(8.1);
    SceneObject& tanker = *gm().Level6Tanker.get();
    SceneObject* hull = level_hurdle(6);
    ASSERT_NE(hull, nullptr);
    engine().input().push_key({Key::up, true});  // driving on, into it
    tanker.set_position(hull->position());
    expect_wreck(tanker, *tanker.find_child("blastParticle")->get<ParticleEffect>());
    engine().input().push_key({Key::up, false});
    EXPECT_EQ(GameManager::LevelFailReason, FailReason::crash);
    expect_failure_panel("crash", "YOU HIT A PLANE OR A BUILDING");
}

TEST_F(LevelFailure, ClockRunOutIsATimeOutUnlessACrashCameFirst) {
    start({2, 1, 0});
    const double clock_start = engine().time();
    confirm_goal();
    seconds(mode2_level_time - 1.0 - (engine().time() - clock_start));
    EXPECT_EQ(traced_count("fail time_out"), 0);
    seconds(2.0);
    ASSERT_TRUE(ended());
    expect_failure_panel("time_out", "THE CLOCK RAN OUT");

    // A plane that goes into the sea a second before the clock runs out was lost to the sea.
    traced.clear();
    start({2, 1, 0});
    const double set_up = engine().time();
    confirm_goal();
    start_up();
    seconds(mode2_level_time - 1.0 - (engine().time() - set_up));
    ASSERT_FALSE(ended());
    SceneObject& fly = *gm().AirPlaneFly[0].get();
    fly.set_position(scene.world.sea.get()->position() + glm::vec3(0.0f, -3.0f, 4000.0f));
    seconds(1.5);
    ASSERT_TRUE(ended()) << "the clock ends the level before the wreck does";
    expect_failure_panel("sea", "YOU CRASHED INTO THE SEA");
    EXPECT_EQ(traced_count("fail time_out"), 0);
}

// The failure panel names the goal that was left and gives the tip that fits what was in hand.
TEST_F(LevelFailure, FailurePanelNamesWhatWasLeftWithATipForWhatWasInHand) {
    const auto wait_out_the_clock = [this] {
        for (int i = 0; i < 60 * 400 && !ended(); ++i) frames(1);
    };
    const struct Case {
        const char* what;
        int mode, level;
        std::function<void()> play;
        const char* reason;
        const char* left;  // how the second line starts
        std::string tip;   // what the tip says, in part
    } cases[] = {
        {"walked nowhere", 1, 1, [&] { wait_out_the_clock(); }, "THE CLOCK RAN OUT", "The pad was not reached",
         "walk the robot"},
        {"taxied nowhere", 1, 5,
         [&] {
             seconds(6.1);
             start_up();
             wait_out_the_clock();
         },
         "THE CLOCK RAN OUT", "The pad was not reached", "hold GO"},
        {"never took off", 2, 1,
         [&] {
             start_up();
             wait_out_the_clock();
         },
         "THE CLOCK RAN OUT", "Ring 1 of ", "pull up once SPD passes "},
        {"flew about", 1, 2,
         [&] {
             SceneObject& fly = *gm().AirPlaneFly[0].get();
             const glm::vec3 at = fly.position();
             const glm::quat facing = fly.rotation();
             for (int i = 0; i < 60 * 400 && !ended(); ++i) {
                 if (i % 120 == 0) {  // kept aloft, away from every ring
                     fly.set_position(at + glm::vec3(0.0f, 60.0f, 0.0f));
                     fly.set_rotation(facing * glm::angleAxis(3.14159f, glm::vec3(0.0f, 1.0f, 0.0f)));
                 }
                 frames(1);
             }
         },
         "THE CLOCK RAN OUT", "Ring 1 of ", "turn back at once"},
        {"tanker into the plane", 1, 6,
         [&] {
             seconds(8.1);
             gm().Level6Tanker.get()->set_position(level_hurdle(6)->position());
             seconds(4.0);
         },
         "YOU HIT A PLANE OR A BUILDING", "The pad was not reached", "brake early near parked planes"},
        {"flown into the sea", 2, 1,
         [&] {
             start_up();
             seconds(1.0);
             SceneObject& fly = *gm().AirPlaneFly[0].get();
             fly.set_position(scene.world.sea.get()->position() + glm::vec3(0.0f, -3.0f, 2300.0f));
             seconds(4.0);
         },
         "YOU CRASHED INTO THE SEA", "Ring 1 of ", "keep the nose up over the water"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({c.mode, c.level, 0});
        confirm_goal();
        c.play();
        seconds(2.5);
        ASSERT_TRUE(ended());
        ASSERT_TRUE(GameEnd::Instance->levelFailPannel->shown());
        EXPECT_EQ(failure_text("reason"), c.reason);
        const std::string left = text(GameEnd::Instance->failLeftText);
        EXPECT_EQ(left.rfind(c.left, 0), 0u) << left;
        const std::string tip = failure_text("tip");
        EXPECT_EQ(tip.rfind("Tip: ", 0), 0u) << tip;
        EXPECT_NE(tip.find(c.tip), std::string::npos) << tip;
    }
}

TEST(FailureTip, TakeOffSpeedAndGoalsLeftAreStatedAsTheyStood) {
    LevelStanding runway{PlayerDoing::on_runway, 1, 5, true, 95};
    EXPECT_EQ(fail_tip(FailReason::time_out, runway), "Tip: full throttle; pull up once SPD passes 95 km/h");
    EXPECT_EQ(goal_left_text(runway), "Ring 1 of 5 was not reached");
    EXPECT_EQ(goal_left_text({PlayerDoing::driving, 2, 3, false, 0}), "Pad 2 of 3 was not reached");
    EXPECT_EQ(goal_left_text({PlayerDoing::unknown, 0, 0, false, 0}), "") << "nothing known to be left";
    EXPECT_EQ(goal_left_text({PlayerDoing::flying, 6, 5, true, 0}), "") << "past the last goal";
}

}  // namespace
}  // namespace nq::test
