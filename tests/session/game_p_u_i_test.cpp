// The in-flight interface on the real GamePlay scene: the goal's OK per mode and level, pause,
// resume, retry and menu, and the one-way start-up chain with what start hands over.
#include "session/gameplay_session.h"

#include "platform/vehicles/chase_camera.h"

#include <map>
#include <set>

namespace nq::test {
namespace {

using FlightUi = GameplaySession;

// Each case loads the scene anew through start(), so the sound count and the panels checked below
// belong to that case alone and the order of the table doesn't matter.
TEST_F(FlightUi, OkConfirmsTheGoalAndOffersTheCockpitWhereTheLevelStartsThere) {
    struct Case {
        int mode, level;
        bool welcome, cockpit;
        // Game seconds to let pass before OK is looked for; cases that leave it out get 0 and go
        // straight to confirm_goal().
        double confirm_after = 0.0;
    };
    const Case cases[] = {
        {1, 1, true, false},      {1, 2, false, true},  {1, 3, false, true}, {1, 4, false, false},
        {1, 5, false, true, 7.0},  // after the taxiable plane was handed over at 6 s
        {1, 6, false, false},     {1, 7, false, false}, {1, 8, false, true}, {1, 9, false, true},
        {1, 10, false, false},    {2, 1, false, true},  {2, 7, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        start({c.mode, c.level});
        // Level 5 waits 7 s so that OK is pressed after the 6 s hand-over, which is when the
        // cockpit is expected.
        if (c.confirm_after > 0) seconds(c.confirm_after);
        EXPECT_TRUE(shown(pui().InstructionPanel));
        // Steps up to 600 frames, 10 s of game time, until the OK button shows, then taps it; the
        // panel has to be up before this and gone after it.
        confirm_goal();
        EXPECT_FALSE(shown(pui().InstructionPanel));
        EXPECT_EQ(shown(pui().PlainInteriorPanel), c.cockpit);
        EXPECT_EQ(gm().welcomeSound.get()->plays(), c.welcome ? 1 : 0);
        // start() begins a log capture for each case, so the expected count is one per case and
        // not a running total.
        EXPECT_EQ(log_count("Press ok"), 1);
    }
}

// Goes through tap(), which sends a finger down and up at the button's centre and steps one frame,
// so a press out of turn takes the same route as a real one.
TEST_F(FlightUi, StartUpButtonsPressOnlyInTheirOrder) {
    start({2, 1, 0});
    confirm_goal();
    GamePUI& u = pui();
    // Stops here if the cockpit panel is missing, since the taps below would then say nothing
    // about the order.
    ASSERT_TRUE(shown(u.PlainInteriorPanel));
    struct State {
        bool door, pressure, start;
    };
    // One flag per button stands for both its interactable state and its animation, so the two
    // have to change together at each step.
    auto expect_ready = [&](State s, const char* when) {
        EXPECT_EQ(u.DoorBtn.get()->interactable, s.door) << when;
        EXPECT_EQ(u.PressureBtn.get()->interactable, s.pressure) << when;
        EXPECT_EQ(u.StartButton.get()->interactable, s.start) << when;
        EXPECT_EQ(shown(u.DoorButtonAnination), s.door) << when;
        EXPECT_EQ(shown(u.PressureButtonAnination), s.pressure) << when;
        EXPECT_EQ(shown(u.StartButtonAnimation), s.start) << when;
    };
    expect_ready({true, false, false}, "set up");

    // Both taps come too early: the state must stay as set up and the pressure sound must not
    // play.
    tap(u.StartButton);
    tap(u.PressureBtn);
    expect_ready({true, false, false}, "start and pressure before the door");
    EXPECT_EQ(u.pressureAudio.get()->plays(), 0);

    tap(u.DoorBtn);
    expect_ready({false, true, false}, "door pressed");
    EXPECT_EQ(u.doorAudio.get()->plays(), 1);
    // The door button is already used up, so a second tap must neither replay its sound, which
    // stays at 1 play, nor move the chain on.
    tap(u.DoorBtn);
    tap(u.StartButton);
    expect_ready({false, true, false}, "door again, start too early");
    EXPECT_EQ(u.doorAudio.get()->plays(), 1);

    tap(u.PressureBtn);
    expect_ready({false, false, true}, "pressure pressed");
    EXPECT_EQ(u.pressureAudio.get()->plays(), 1);
    EXPECT_FALSE(shown(gm().AirPlaneFly, 0));

    tap(u.StartButton);
    expect_ready({false, false, false}, "started");
    EXPECT_FALSE(shown(u.PlainInteriorPanel));
    EXPECT_FALSE(shown(gm().interiorCamera));
    EXPECT_TRUE(shown(gm().AirPlaneFly, 0)) << "the flight begins";
}

// What start switches, beyond closing the panel and the cockpit camera: every object whose own
// shown flag the press changed.
struct StartCase {
    int mode, level;
    // Whether OK is pressed before the start-up chain; without it, start must not switch anything
    // in the scene beyond the panel and the cockpit camera.
    bool confirmed;
    std::set<std::string> switched;  // "+name" shown, "-name" hidden
    // Whether the chase camera of the selected plane is expected to be enabled after start.
    bool follow_camera;
};

// Calls the button methods directly, with no frame stepped between the snapshot and the
// comparison, so a difference comes from pressStart() and not from the running game.
TEST_F(FlightUi, StartHandsOverWhatTheModeAndLevelNeed) {
    // Both the index into AirPlaneCamera and the _1 ending of the expected object names; a change
    // here needs the name sets changed too.
    const int plane = 1;
    const std::set<std::string> fly{"+AirPlaneFly_1", "+AirPlaneCameraParent_1"};
    const std::set<std::string> taxi_over{
        "-level5TruckBack",     "-AirPlaneLandCutScene_1", "+AirplaneDrive_1",    "+AirplaneDriveCameraParent_1",
        "+AirPlaneDriveCanvas", "-level5LargePlane",       "+level5SmallAirPlane"};
    const StartCase cases[] = {
        {2, 4, true, {"+AirPlaneFly_1", "+AirPlaneCameraParent_1", "+mode2Level_4"}, true},
        {2, 4, false, {}, false},  // the goal not yet confirmed: only the panel closes
        {1,
         1,
         true,
         {"-PlaneVehicleBack", "+AirplaneDrive_1", "+AirplaneDriveCameraParent_1", "+DrivePlaneCanvas",
          "+levek1CheckPoint"},
         false},
        {1, 3, true, fly, true},
        {1, 9, true, fly, true},
        {1, 4, true, taxi_over, false},
        {1, 10, true, taxi_over, false},
        {1, 2, true, {}, true},  // flying since the first frame
        {1, 5, true, {}, false},
        {1, 6, true, {}, false},
        {1, 7, true, {}, false},
        {1, 8, true, {}, true},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level) +
                     (c.confirmed ? "" : " unconfirmed"));
        start({c.mode, c.level, plane});
        // Lets the first frames do their own switching before the snapshot; on level 2 the plane
        // is already flying by then, so its expected set is empty.
        frames(2);
        GamePUI& u = pui();
        if (c.confirmed) u.PressOk();
        u.pressDoor();
        u.pressPressure();
        // Keyed by id, and holding each object's own flag: hiding a parent is reported once, for
        // the parent, and not again for its children.
        std::map<std::uint64_t, bool> before;
        for (SceneObject* o : engine().objects()) before[o->id()] = o->shown_self();

        u.pressStart();
        std::set<std::string> switched;
        for (SceneObject* o : engine().objects()) {
            auto it = before.find(o->id());
            // Objects that appeared during the press have no earlier flag to compare with and are
            // passed over, as are those left unchanged.
            if (it == before.end() || it->second == o->shown_self()) continue;
            // These three are checked by themselves below, which keeps the table to what differs
            // between levels.
            if (o == u.PlainInteriorPanel.get() || o == u.StartButtonAnimation.get() || o == gm().interiorCamera.get())
                continue;
            // An object hidden before and shown now, such as AirPlaneFly_1, goes in as
            // "+AirPlaneFly_1"; the set keeps equal entries once.
            switched.insert((o->shown_self() ? "+" : "-") + o->name());
        }
        EXPECT_EQ(switched, c.switched);
        EXPECT_FALSE(shown(u.PlainInteriorPanel));
        EXPECT_FALSE(shown(u.StartButtonAnimation));
        EXPECT_FALSE(u.StartButton.get()->interactable);
        EXPECT_FALSE(shown(gm().interiorCamera));
        EXPECT_EQ(gm().AirPlaneCamera[plane].get()->get<ChaseCamera>()->enabled(), c.follow_camera);
    }
}

TEST_F(FlightUi, PauseSilencesAndStopsTheGameAndResumeAlwaysRestoresFullSound) {
    start({1, 2});
    // Starting from 0 shows that resume sets the volume to 1 instead of putting back the value
    // from before the pause.
    engine().set_master_volume(0.0f);  // sound switched off in the menu
    frames(30);
    tap(engine().find("PauseButton"));
    EXPECT_EQ(engine().time_scale(), 0.0f);
    EXPECT_EQ(engine().master_volume(), 0.0f);
    EXPECT_TRUE(shown(pui().PausePannel));
    // The panel has just appeared, so widgets are laid out again before asking what lies under the
    // pause button's centre.
    app.ui().layout(engine());
    EXPECT_EQ(app.ui().hit(widget_rect(*engine().find("PauseButton")).centre()), nullptr)
        << "the pause panel covers the game";

    tap(engine().find("resume_button"));
    EXPECT_EQ(engine().time_scale(), 1.0f);
    EXPECT_EQ(engine().master_volume(), 1.0f) << "the flight always plays with sound";
    EXPECT_FALSE(shown(pui().PausePannel));

    // Even a volume in between is overwritten: 0.4 becomes 1, with no pause needed first.
    engine().set_master_volume(0.4f);
    pui().ResumeGame();  // without a pause
    EXPECT_EQ(engine().time_scale(), 1.0f);
    EXPECT_EQ(engine().master_volume(), 1.0f);
}

TEST_F(FlightUi, RetryReadsTheStoreAgainAndStartsAFreshFullClock) {
    start({1, 2, 0});
    // Uses up flight time, so that a clock carried over into the retry would show in the last
    // check.
    seconds(40.0);
    // A reference to the old controller, kept to ask later whether it is still alive.
    const Ref<GameManager> first = GameManager::Instance;
    tap(engine().find("PauseButton"));
    // Writes the store without reloading the scene; retry has to pick up level 3 and plane 4 by
    // itself.
    select({1, 3, 4});  // what the store holds now is what the new session plays
    tap(engine().find("retry_button"));
    ASSERT_EQ(engine().scene_name(), "GamePlay");
    ASSERT_TRUE(GameManager::Instance.alive());
    EXPECT_FALSE(first.alive()) << "a fresh controller";
    EXPECT_EQ(engine().time_scale(), 1.0f);
    EXPECT_EQ(engine().master_volume(), 1.0f);
    EXPECT_FALSE(shown(pui().PausePannel));
    EXPECT_EQ(text(gm().LevelNoText), "03");
    EXPECT_TRUE(shown(gm().interiorCamera)) << "level 3 starts in the cockpit";
    // Plane 4 must stand exactly on the start position with index 1, checked before a frame can
    // move it.
    EXPECT_EQ(glm::length(gm().AirPlaneFly[4].get()->position() - gm().mode1AirPlanePosition[1].get()->position()),
              0.0f);
    // One frame takes 1/60 s off the clock; 02:29 fits a count just below 150 s with the fraction
    // dropped.
    frames(1);
    EXPECT_EQ(text(gm().t_timeText), "02:29");
}

TEST_F(FlightUi, ResumeKeepsTheGameSilentWhenThePlayerSwitchedSoundOff) {
    saved::write(store(), saved::Sound, 0);
    start({2, 5});
    frames(10);
    tap(engine().find("PauseButton"));
    EXPECT_EQ(engine().master_volume(), 0.0f);
    tap(engine().find("resume_button"));
    EXPECT_EQ(engine().time_scale(), 1.0f);
    EXPECT_EQ(engine().master_volume(), 0.0f) << "the sound switch still says off";
    // The switch is changed in mid-flight, and the next resume must follow it without the scene
    // being loaded again.
    saved::write(store(), saved::Sound, 1);
    tap(engine().find("PauseButton"));
    tap(engine().find("resume_button"));
    EXPECT_EQ(engine().master_volume(), 1.0f);
}

TEST_F(FlightUi, MenuLeavesForTheMenuSceneWithTimeAndSoundRestored) {
    start({2, 5});
    frames(10);
    tap(engine().find("PauseButton"));
    tap(engine().find("menu_button"));
    EXPECT_EQ(engine().scene_name(), "GameMenu");
    // The pause had set the time scale to 0, so leaving by the menu has to put it back or the next
    // scene would stand still.
    EXPECT_EQ(engine().time_scale(), 1.0f);
    EXPECT_EQ(engine().master_volume(), 0.0f) << "the menu's loading screen is silent";
    // The controller goes with its scene, so gm() can't be used from here on.
    EXPECT_FALSE(GameManager::Instance.alive());
}

}  // namespace
}  // namespace nq::test
