// The level-1 cut scene's skip: offered from the first viewing on, viewings counted in the store, landing
// in the state the cut scene ends in, with the level clock untouched and the start-up sequence
// still handing over the taxiing plane.
#include "session/gameplay_session.h"

#include <map>

namespace nq::test {
namespace {

struct CutSceneSkip : GameplaySession {
    GameplayScene scene;
    int plane = 3;
    int frame_count = 0;  // frames since the level started, so two runs can be read at the same moment

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) frames(1);
        frame_count += n;
    }
    void step_seconds(double s) { step(static_cast<int>(s * 60.0 + 0.5)); }

    // Level 1 with the robot walked into its checkpoint by a real contact: the cut scene runs.
    void begin() {
        engine().register_scene(1, "GamePlay", [this](Engine& e) { scene = build_gameplay(e); });
        start({1, 1, plane});
        confirm_goal();
        frame_count = 0;
        step();
        SceneObject& robot = *gm().Robot.get();
        robot.set_position(scene.levels.robot_checkpoint.get()->position());
        step(3);
        ASSERT_TRUE(shown(gm().Level1StaticPlane, plane)) << "the robot's contact starts the cut scene";
    }

    std::vector<ObjectHandle> watched() {
        GameManager& m = gm();
        std::vector<ObjectHandle> w{m.Robot,           m.RobotCamera,     m.Level1Cam1Anim,
                                    m.Level1Cam2Anim,  m.Level1VFrwdAnim, m.Level1VbackAnim,
                                    m.Level1Character, m.Level1interior,  scene.cutscenes.interior_buttons.panel};
        w.insert(w.end(), m.Level1StaticPlane.begin(), m.Level1StaticPlane.end());
        w.insert(w.end(), m.LevelVehicleStand.begin(), m.LevelVehicleStand.end());
        return w;
    }
    std::map<std::string, bool> shown_set() {
        std::map<std::string, bool> out;
        for (const ObjectHandle& h : watched()) out[h.get()->name()] = h.get()->shown();
        return out;
    }
};

TEST_F(CutSceneSkip, EveryViewingOffersTheSkipFromItsFirstStepUntilTheCockpitAndIsCounted) {
    for (int viewing = 1; viewing <= 2; ++viewing) {
        SCOPED_TRACE("viewing " + std::to_string(viewing));
        begin();  // a retry is the second viewing
        EXPECT_TRUE(shown(gm().SkipButton));
        step_seconds(37.5);
        EXPECT_TRUE(shown(gm().SkipButton));
        step_seconds(1.0);
        EXPECT_TRUE(shown(gm().Level1interior));
        EXPECT_FALSE(shown(gm().SkipButton)) << "gone with the cut scene it skips";
        EXPECT_EQ(saved::read(store(), saved::Level1CutSceneViews), viewing);
    }
}

TEST_F(CutSceneSkip, SkippingAtAnyStepLandsWhereWatchingToTheEndDoes) {
    saved::write(store(), saved::Level1CutSceneViews, 1);
    begin();
    step_seconds(41.0);
    const std::map<std::string, bool> watched_to_end = shown_set();
    ASSERT_TRUE(watched_to_end.at("Level1interior"));
    const int end_frame = frame_count;
    const std::string watcher_clock = text(gm().t_timeText);

    // Skipping in each step of the cut scene: 1 (parked plane), 2, 3, 4 (the pilot), 5 (drive back).
    for (double at : {0.5, 6.0, 15.0, 25.0, 36.0}) {
        SCOPED_TRACE("skipped " + std::to_string(at) + " s in");
        begin();
        step_seconds(at);
        tap(gm().SkipButton);
        ++frame_count;
        EXPECT_EQ(shown_set(), watched_to_end);
        EXPECT_FALSE(shown(gm().SkipButton));
        // Later steps are cancelled: nothing switches when their moments come.
        step(end_frame - frame_count);
        EXPECT_EQ(shown_set(), watched_to_end);
        // The clock lost what passed and nothing more: it reads as the watcher's did at that frame.
        EXPECT_EQ(text(gm().t_timeText), watcher_clock);
    }
}

TEST_F(CutSceneSkip, TheStartUpSequenceThenHandsOverTheTaxiingPlane) {
    saved::write(store(), saved::Level1CutSceneViews, 3);
    begin();
    step_seconds(8.0);
    tap(gm().SkipButton);
    ASSERT_TRUE(shown(scene.cutscenes.interior_buttons.panel));
    for (const Ref<Button>& b : scene.cutscenes.interior_buttons.buttons) tap(b);
    EXPECT_TRUE(shown(gm().AirplaneDrive, plane)) << "the taxiing plane is handed over";
    EXPECT_TRUE(shown(scene.hud.level1_taxi_controls));
    EXPECT_TRUE(shown(scene.levels.level1_taxi_checkpoint));
    EXPECT_EQ(engine().scene_name(), "GamePlay");
}

}  // namespace
}  // namespace nq::test
