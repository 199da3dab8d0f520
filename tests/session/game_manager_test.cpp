// The flight session's controller on the real GamePlay scene: the level table of both modes, the
// level clock and its time-out, the typed goal, the hand-overs, the level-1 cut scene, the session
// flags across sessions, and stored selections out of range.
#include "session/gameplay_session.h"

#include "platform/store/temp_folder.h"
#include "platform/vehicles/chase_camera.h"
#include "platform/vehicles/vehicle_settings.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <sstream>

// Plays whole sessions on the built scene and checks labels, poses and which objects are shown,
// often to the exact frame at 60 frames a second. A test starts a selection of mode, level, plane
// and weather, reads what the set-up did at once, then runs frames to reach the later hand-overs.
// The win flag, goals and score are statics of GameManager that outlive a session, so tests fill
// them before a start or read them after the scene has gone. The last test runs the game binary as
// a separate process, which receives this process's environment through environ, and reads its
// trace.
extern char** environ;

namespace nq::test {
namespace {

using FlightSession = GameplaySession;

// A quaternion and its negative are the same rotation, hence the abs. The limits allow a
// thousandth of a unit in position and about half a degree in rotation.
bool same_pose(const SceneObject& a, const SceneObject& b) {
    return glm::length(a.position() - b.position()) < 1e-3f &&
        std::abs(glm::dot(a.rotation(), b.rotation())) > 1.0f - 1e-5f;
}

// The checked at() throws on a bad index, and a negative one turns into a huge size_t, so a wrong
// slot fails the test instead of reading outside the list.
const SceneObject& at(const std::vector<ObjectHandle>& list, int i) { return *list.at(static_cast<size_t>(i)).get(); }

// ---- the level clock ----

TEST_F(FlightSession, ClockShowsWholeMinutesAndSecondsAfterEachFrame) {
    // The lengths of successive frames in seconds, not a number of frames: {149.5, 1.5} is two
    // long frames.
    struct Case {
        std::vector<float> frames;
        const char* shown;
    };
    // The level has 150 s. One frame of 90 leaves 60, shown as 01:00; 149.5 leaves 0.5, shown as
    // 00:00; a further 1.5 leaves -1, shown as 00:-01.
    const Case cases[] = {
        {{frame_dt}, "02:29"},                           // the frame's time is taken off before the display
        {{90.0f}, "01:00"},         {{90.1f}, "00:59"},  // 59.9 s left
        {{149.5f}, "00:00"},                             // below 1 s it reads zero until the clock is below 0
        {{149.5f, 1.5f}, "00:-01"},                      // a frame past -1 s shows the negative whole seconds
    };
    for (const Case& c : cases) {
        start({1, 2});
        for (float dt : c.frames) frames(1, dt);
        EXPECT_EQ(text(gm().t_timeText), c.shown)
            << "after " << c.frames.size() << " frame(s) ending " << c.frames.back();
        EXPECT_EQ(engine().scene_name(), "GamePlay");
    }
}

TEST_F(FlightSession, ClockBelowZeroEndsTheSessionOnTheNextFrameKeepingAWin) {
    start({1, 2});
    frames(1, 149.5f);
    // Takes the clock from 0.5 s to -1 s. The scene is still up when this frame ends, which leaves
    // one frame in which the win can be set before the time-out acts.
    frames(1, 1.5f);
    ASSERT_EQ(text(gm().t_timeText), "00:-01");
    ASSERT_EQ(engine().scene_name(), "GamePlay");
    GameManager::LevelCompleted = true;  // won during the closing cut scene
    frames(1);
    EXPECT_EQ(engine().scene_name(), "GameEnd");
    EXPECT_FALSE(GameManager::Instance.alive()) << "the controller went with its scene";
    EXPECT_TRUE(GameManager::LevelCompleted) << "a time-out after the win still ends as a win";
}

TEST_F(FlightSession, SessionStandsStillOnceThePickupIsDestroyedButNotWhenHidden) {
    start({1, 2});  // the pickup is hidden in this level, and the clock runs
    frames(1);
    EXPECT_EQ(text(gm().t_timeText), "02:29");
    gm().Level7PickUp.get()->destroy();
    // One second of frames, enough to bring the label to 02:28 if the clock still ran.
    frames(60);
    EXPECT_EQ(text(gm().t_timeText), "02:29") << "no clock without the pickup";
    frames(1, 200.0f);
    EXPECT_EQ(engine().scene_name(), "GamePlay") << "and no time-out";
}

TEST_F(FlightSession, ModeTwoClockRunsOutAfter160Seconds) {
    start({2, 1});
    // Leaves 0.1 s, which reads as zero without ending the level. The 12 frames that follow carry
    // the clock below zero and on into the scene change.
    seconds(159.9);
    EXPECT_EQ(engine().scene_name(), "GamePlay");
    EXPECT_EQ(text(gm().t_timeText), "00:00");
    seconds(0.2);
    EXPECT_EQ(engine().scene_name(), "GameEnd");
}

TEST_F(FlightSession, PausedGameLosesNoClockTimeAndHoldsItsPendingWork) {
    start({1, 5, 1});  // the taxiable plane is handed over 6 s in
    seconds(3.0);
    tap(engine().find("PauseButton"));
    ASSERT_EQ(engine().time_scale(), 0.0f);
    const std::string clock = text(gm().t_timeText);
    const std::string typed = text(gm().t_instructionText);
    // Game time has to stand exactly still while frames go on advancing the real clock, so the
    // later comparison has no tolerance.
    const double paused_at = engine().time();
    frames(600);  // ten seconds on the real clock
    EXPECT_EQ(text(gm().t_timeText), clock);
    EXPECT_EQ(text(gm().t_instructionText), typed) << "the goal stops typing";
    EXPECT_EQ(engine().time(), paused_at);
    EXPECT_FALSE(shown(gm().AirplaneDrive, 1)) << "the 6 s hand-over waits";
    EXPECT_EQ(engine().master_volume(), 0.0f);

    tap(engine().find("resume_button"));
    EXPECT_EQ(engine().time_scale(), 1.0f);
    // Game time reaches 5.9 s here and 6.1 s after the next step, so the hand-over is caught
    // between them; the ten paused seconds count for nothing.
    seconds(2.9);
    EXPECT_FALSE(shown(gm().AirplaneDrive, 1));
    EXPECT_NE(text(gm().t_timeText), clock) << "the clock runs again";
    seconds(0.2);
    EXPECT_TRUE(shown(gm().AirplaneDrive, 1)) << "6 s of game time after the first frame";
}

// ---- the goal text ----

TEST_F(FlightSession, GoalTypesAtATenthOfASecondAndOkFollowsTwoSecondsLater) {
    start({1, 1});  // "GET READY FOR FIRST FLIGHT": 26 characters
    EXPECT_EQ(text(gm().t_instructionText), "G") << "the first character at once";
    ASSERT_NE(gm().typingSound.get(), nullptr);
    EXPECT_TRUE(gm().typingSound.get()->playing());
    // One character comes every six frames after the first. The 26th is due 25 steps in, at frame
    // 150, so frame 149 still shows 25.
    frames(149);  // 2.48 s
    EXPECT_EQ(text(gm().t_instructionText), "GET READY FOR FIRST FLIGH");
    frames(1);  // 2.5 s: the 26th character
    EXPECT_EQ(text(gm().t_instructionText), "GET READY FOR FIRST FLIGHT");
    EXPECT_TRUE(gm().typingSound.get()->playing());
    frames(6);  // 2.6 s: one more step stops the sound
    EXPECT_FALSE(gm().typingSound.get()->playing());
    // Written as the target frame less the 149 + 1 + 6 already run. OK is due two seconds after
    // the sound stops, at 2.6 + 2.0 = 4.6 s, which is frame 276.
    frames(275 - 156);
    EXPECT_FALSE(shown(gm().okBtn)) << "at 4.58 s";
    frames(1);
    EXPECT_TRUE(shown(gm().okBtn)) << "at 4.6 s";
}

// A tap on the goal panel, Enter or the gamepad's A while the goal types itself out: the whole goal
// and its OK at once, the typing sound stopped; the clock runs on as it did; OK then takes the next.
TEST_F(FlightSession, GoalShownWholeAndOkAtOnceByATapEnterOrA) {
    // Releasing the gamepad's A leaves the pad connected, so the button is the one thing that
    // changes between the two states.
    const auto press_for_a_frame = [this](Key key, bool pad) {
        if (pad)
            engine().input().set_gamepad({.connected = true, .a = true});
        else
            engine().input().push_key({key, true});
        frames(1);
        if (pad)
            engine().input().set_gamepad({.connected = true});
        else
            engine().input().push_key({key, false});
    };
    for (const char* way : {"tap", "Enter", "A"}) {
        SCOPED_TRACE(way);
        start({1, 1});
        // Stops well before the goal is complete, so that the text, hint and OK seen below can
        // come from the press alone.
        frames(30);  // half a second: "GET R"
        ASSERT_FALSE(shown(gm().okBtn));
        if (way == std::string("tap"))
            tap(pui().InstructionPanel);
        else
            press_for_a_frame(Key::enter, way == std::string("A"));
        EXPECT_EQ(text(gm().t_instructionText), "GET READY FOR FIRST FLIGHT");
        EXPECT_EQ(text(gm().t_hintText), "Walk to the green pad");
        EXPECT_TRUE(shown(gm().okBtn));
        EXPECT_FALSE(gm().typingSound.get()->playing());
        EXPECT_TRUE(shown(pui().InstructionPanel)) << "the goal still waits for its OK";
        frames(60 * 3);  // the typing's own steps, had they been left, would have come by now
        EXPECT_EQ(text(gm().t_instructionText), "GET READY FOR FIRST FLIGHT");
        // Half a second of typing and three seconds of waiting, plus a frame or so for the press,
        // leave about 146.5 s of the 150.
        EXPECT_EQ(text(gm().t_timeText), "02:26") << "the clock ran on all the while";
        tap(gm().okBtn);
        EXPECT_FALSE(shown(pui().InstructionPanel));
    }
}

TEST_F(FlightSession, HintUnderTheGoalSaysWhatToDoOnceTheGoalIsTyped) {
    struct HintCase {
        int mode, level;
        const char* hint;
    };
    const HintCase cases[] = {
        {1, 1, "Walk to the green pad"},
        {1, 2, "Fly through the 3 rings"},
        {1, 4, "Taxi over the 3 marked pads to the bay"},
        {1, 6, "Drive the tanker to the plane"},
        {2, 9, "Fly through the 9 rings"},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        start({c.mode, c.level});
        EXPECT_EQ(text(gm().t_hintText), "") << "not while the goal is typing";
        // Runs until OK shows, with a limit of 480 frames, so a goal that does not finish typing
        // fails the hint check instead of hanging the test.
        for (int i = 0; i < 60 * 8 && !shown(gm().okBtn); ++i) frames(1);
        EXPECT_EQ(text(gm().t_hintText), c.hint);
    }
}

TEST_F(FlightSession, CoinCounterAddsToTheStoredInFlightCountOnly) {
    // The label pads to two digits, so 5 reads "05"; two additions of 100 then give 205. The cash
    // is stored as well so that any change to it would show.
    saved::write(store(), saved::TotalCoins, 5);
    saved::write(store(), saved::TotalCash, 900);
    start({2, 1});
    EXPECT_EQ(text(gm().CoinText), "05");
    gm().ShowCoinText(100);
    gm().ShowCoinText(100);
    EXPECT_EQ(text(gm().CoinText), "205");
    EXPECT_EQ(saved::read(store(), saved::TotalCoins), 205);
    EXPECT_EQ(saved::read(store(), saved::TotalCash), 900) << "checkpoint coins are not the balance";

    // Stored while the session runs, so the result also shows that the count is read from the
    // store at each call: a counter kept since the start would give 305. The sum would pass the
    // largest int by 53.
    saved::write(store(), saved::TotalCoins, 2147483600);  // a damaged store
    gm().ShowCoinText(100);
    EXPECT_EQ(saved::read(store(), saved::TotalCoins), 2147483647) << "saturates instead of wrapping";
}

// ---- the set-up and the first frame, per level ----

enum class Start {
    // No plane pose is checked; these are the tanker and pickup levels.
    none,
    // The flying plane and its camera stand at a slot of the mode 1 flight positions.
    flight,
    // The taxiing plane and its camera are placed at a slot of the drive positions, though they
    // stay hidden through the first frames.
    ground,
    // The flying plane is placed from mode 2's own lists, and stays hidden through the first
    // frames.
    mode2
};

// One level's expected state. The pose, bars, labels, goal and score are read straight after the
// set-up; flying and landing are read three frames later.
struct LevelCase {
    int mode, level;
    Start start;
    // Index into the position lists that start selects, which is not the level number: in mode 1,
    // levels 4 and 10 share ground slot 1. In the mode 2 rows it is the level less one.
    int slot;
    bool flying;   // flying plane, its rig and follow camera in play from the first frame
    bool landing;  // the landing cut scene
    bool flag_bar, altitude_bar, flight_controls;
    // The value of the lever's scroll bar after the set-up: 1 in levels 3 and 9 of mode 1, 0 in
    // the other rows.
    float throttle;
    bool cockpit_camera, robot, tanker, pickup;
    const char*
        checkpoint_label;  // after the set-up steps, no ring taken yet; "0/0" is the label as built: not written
    int goal;              // 7: left as the last session set it
    const char* level_text;
    int score;
};

const LevelCase level_cases[] = {
    {1, 1, Start::ground, 0, false, false, false, false, false, 0, false, true, false, false, "0/0", 7, "01", 300},
    {1, 2, Start::flight, 0, true, false, true, true, true, 0, false, false, false, false, "0/3", 3, "02", 400},
    {1, 3, Start::flight, 1, false, false, true, true, true, 1, true, false, false, false, "0/5", 5, "03", 500},
    {1, 4, Start::ground, 1, false, true, true, false, false, 0, false, false, false, false, "0/3", 3, "04", 600},
    {1, 5, Start::ground, 2, false, false, false, false, false, 0, false, false, false, false, "0/0", 7, "05", 700},
    // The tanker's and the pickup's finish detectors are set up after the session and write their own
    // count: in level 6 into the hidden bar, with the total the last session left.
    {1, 6, Start::none, 0, false, false, false, false, false, 0, false, false, true, false, "0/7", 7, "06", 800},
    {1, 7, Start::none, 0, false, false, true, false, false, 0, false, false, false, true, "0/4", 4, "07", 900},
    {1, 8, Start::flight, 2, true, false, true, false, true, 0, false, false, false, false, "0/5", 5, "08", 1000},
    {1, 9, Start::flight, 3, false, false, true, false, true, 1, true, false, false, false, "0/5", 5, "09", 1200},
    {1, 10, Start::ground, 1, false, true, true, false, false, 0, false, false, false, false, "0/5", 5, "10", 1500},
    {2, 1, Start::mode2, 0, false, false, true, true, true, 0, true, false, false, false, "0/2", 2, "01", 200},
    {2, 9, Start::mode2, 8, false, false, true, true, true, 0, true, false, false, false, "0/9", 9, "09", 1000},
    {2, 10, Start::mode2, 9, false, false, true, true, true, 0, true, false, false, false, "0/5", 5, "10", 1500},
};

TEST_F(FlightSession, SetUpAndFirstFrameLayOutEachLevel) {
    const int plane = 3;
    for (const LevelCase& c : level_cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        // Each static gets a value the set-up must replace or visibly leave. No level here has a
        // goal of 7 of its own, so a 7 afterwards means the goal was not written, and no level
        // scores 77.
        GameManager::LevelCompleted = true;
        GameManager::levelCheckPoint = GameManager::TotalCheckPoints = 7;
        GameManager::LevelScore = 77;
        // Starts from the other controller type, so reading mobile below shows that the set-up
        // chose it.
        set_vehicle_controller_type(ControllerType::keyboard);
        start({c.mode, c.level, plane});
        GameManager& m = gm();

        EXPECT_EQ(vehicle_controller_type(), ControllerType::mobile) << "the tanker and pickup take touch controls";
        EXPECT_FALSE(GameManager::LevelCompleted);
        EXPECT_EQ(GameManager::LevelScore, c.score);
        EXPECT_EQ(GameManager::levelCheckPoint, c.goal);
        EXPECT_EQ(GameManager::TotalCheckPoints, c.goal);
        EXPECT_EQ(text(m.LevelNoText), c.level_text);
        EXPECT_EQ(m.FlagBar.get()->find_child("t_checkPoint")->get<TextLabel>()->text, c.checkpoint_label);
        EXPECT_EQ(shown(m.FlagBar), c.flag_bar);
        EXPECT_EQ(shown(m.AltitudeBar), c.altitude_bar);
        EXPECT_EQ(shown(m.AirpalneJoyStick), c.flight_controls);
        EXPECT_EQ(shown(m.AirplaneBar), c.flight_controls);
        EXPECT_FALSE(shown(m.WalkJoystick));
        EXPECT_EQ(m.AirplaneBar.get()->get<ScrollBar>()->value(), c.throttle);
        EXPECT_EQ(shown(m.interiorCamera), c.cockpit_camera);
        EXPECT_EQ(shown(m.Robot), c.robot);
        EXPECT_EQ(shown(m.RobotCamera), c.robot);
        for (const auto& b : m.RobotControllerButton) EXPECT_EQ(shown(b), c.robot);
        EXPECT_EQ(shown(m.Level6Tanker), c.tanker);
        EXPECT_EQ(shown(m.Level7PickUp), c.pickup);

        // Poses are compared before any frame runs, because from the first frame on a flight
        // controller moves its plane away from the exact slot.
        switch (c.start) {
        case Start::flight:
            EXPECT_TRUE(same_pose(at(m.AirPlaneFly, plane), at(m.mode1AirPlanePosition, c.slot)));
            EXPECT_TRUE(same_pose(at(m.AirPlaneCamera, plane), at(m.mode1CameraPosition, c.slot)));
            break;
        case Start::ground:
            EXPECT_TRUE(same_pose(at(m.AirplaneDrive, plane), at(m.AirplaneDrivePosition, c.slot)));
            EXPECT_TRUE(same_pose(at(m.AirplaneDriveCamera, plane), at(m.AirplaneDriveCameraPosition, c.slot)));
            break;
        case Start::mode2:
            EXPECT_TRUE(same_pose(at(m.AirPlaneFly, plane), at(m.mode2AirPlanePosition, c.slot)));
            EXPECT_TRUE(same_pose(at(m.AirPlaneCamera, plane), at(m.mode2CameraPosition, c.slot)));
            break;
        case Start::none: break;
        }

        frames(3);
        // Three frames have run and the line is there once, so the first-frame work is not
        // repeated. The landing line works the same way for levels 4 and 10.
        EXPECT_EQ(log_count("Planceeee"), 1);
        EXPECT_EQ(log_count("level 4 and 10"), c.landing ? 1 : 0);
        for (int i = 0; i < saved::levels_in(1); ++i) {
            EXPECT_EQ(shown(m.mode1Level, i), c.mode == 1 && i == c.level - 1) << "mode1Level " << i;
            EXPECT_FALSE(shown(m.mode2Level, i)) << "mode 2 shows its level objects at the start";
        }
        // Goes through the whole list, so a second plane, rig or camera switched on by mistake
        // fails as clearly as a missing one.
        for (int i = 0; i < static_cast<int>(m.AirPlaneFly.size()); ++i) {
            EXPECT_EQ(shown(m.AirPlaneFly, i), c.flying && i == plane) << "flying plane " << i;
            EXPECT_EQ(shown(m.AirPlaneCameraParent, i), c.flying && i == plane);
            EXPECT_EQ(at(m.AirPlaneCamera, i).get<ChaseCamera>()->enabled(), c.flying && i == plane);
            EXPECT_EQ(shown(m.AirPlaneLandCutScene, i), c.landing && i == plane) << "landing " << i;
            EXPECT_FALSE(shown(m.AirplaneDrive, i)) << "nothing is taxiing yet";
        }
        EXPECT_EQ(shown(m.level6Cam), c.mode == 1 && c.level == 6);
        EXPECT_EQ(shown(m.level7VehicleCam), c.mode == 1 && c.level == 7);
    }
}

TEST_F(FlightSession, WeatherTypeShowsRainOrSnowOnly) {
    struct Case {
        int type;
        bool rain, snow;
    };
    // Only 2 and 3 bring weather; the values on either side of them, 0, 1 and 4, must leave both
    // kinds hidden.
    for (const Case c : {Case{0, false, false}, Case{1, false, false}, Case{2, true, false}, Case{3, false, true},
                         Case{4, false, false}}) {
        start({2, 1, 0, c.type});
        // The weather hangs under the cameras: it is shown, and falls wherever its camera is.
        for (const auto& r : gm().rain_particles) EXPECT_EQ(r.get()->shown_self(), c.rain) << "type " << c.type;
        for (const auto& s : gm().snow_particles) EXPECT_EQ(s.get()->shown_self(), c.snow) << "type " << c.type;
        // These calls take the session through the goal and the cockpit to the flight camera,
        // under which the weather is then counted.
        pui().PressOk();
        pui().pressDoor();
        pui().pressPressure();
        pui().pressStart();
        frames(1);
        // Every weather object of the chosen kind is switched on, but each hangs under its own
        // camera. shown() also depends on the parents, unlike shown_self(), so the count comes to
        // one, for the camera in use.
        int falling = 0;
        for (const auto& list : {&gm().rain_particles, &gm().snow_particles})
            for (const auto& w : *list) falling += shown(w);
        EXPECT_EQ(falling, c.rain || c.snow ? 1 : 0) << "around the flight camera, type " << c.type;
    }
}

TEST_F(FlightSession, HandOversComeAtTheirTimesAfterTheFirstFrame) {
    const int plane = 4;
    // The vehicle canvas is switched by its component's enabled flag, so asking whether its object
    // is shown would not tell when it comes on.
    auto canvas_on = [](const ObjectHandle& h) { return h.get()->get<Canvas>()->enabled(); };
    struct Case {
        int level;
        double seconds;
        // Describes the finished hand-over; it must be false one frame before the due time and
        // true on the due frame itself.
        std::function<bool(GameManager&)> done;
    };
    const Case cases[] = {
        {5, 6.0,
         [&](GameManager& m) {
             return shown(m.AirplaneDrive, plane) && shown(m.AirplaneDriveCameraParent, plane) &&
                 shown(m.AirPlaneDriveCanvas) && !m.level5LargePlane.get()->shown_self() &&
                 m.level5SmallAirPlane.get()->shown_self() && !m.level5TruckBack.get()->shown_self();
         }},
        {6, 8.0,
         [&](GameManager& m) { return !shown(m.level6Cam) && shown(m.VehicleCam) && canvas_on(m.VehicleCanvas); }},
        {7, 8.0,
         [&](GameManager& m) {
             return !m.level7Cam.get()->shown_self() && shown(m.level7VehicleCam) && canvas_on(m.VehicleCanvas);
         }},
        {4, 12.0, [&](GameManager& m) { return shown(m.AirplanePanel); }},
        {10, 12.0, [&](GameManager& m) { return shown(m.AirplanePanel); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        start({1, c.level, plane});
        // Delays count from the first frame, which is the extra one: 6 s is due on frame 361, 8 s
        // on 481 and 12 s on 721. The 0.5 rounds the product to the nearest frame.
        const int due_frame = static_cast<int>(c.seconds * 60.0 + 0.5) + 1;  // counted from the first frame
        frames(due_frame - 1);
        EXPECT_FALSE(c.done(gm())) << "a frame early";
        frames(1);
        EXPECT_TRUE(c.done(gm()));
    }
}

// ---- the level-1 cut scene ----

// Records every show and hide of the object it sits on, on the real clock.
class SwitchProbe final : public Behaviour {
public:
    // Points at the fixture's list, which it does not own. Both callbacks use it unchecked, so it
    // has to be set before the object is switched.
    std::vector<std::pair<double, std::string>>* events = nullptr;
    void on_enable() override { events->push_back({engine().real_time(), "+" + object().name()}); }
    void on_disable() override { events->push_back({engine().real_time(), "-" + object().name()}); }
};

// Puts a probe on each object the cut scene may switch, then calls showLevel1CutScene directly, so
// that the recorded events can be compared with a timetable counted from that call.
struct Level1CutScene : GameplaySession {
    std::vector<std::pair<double, std::string>> events;
    // Real time at the call. Event times are taken relative to it, and paused time counts in them.
    double called_at = 0.0;

    // Level 1 of mode 1 with plane 2; the robot has just reached its checkpoint.
    void begin() {
        start({1, 1, 2});
        GameManager& m = gm();
        std::vector<ObjectHandle> watched{m.Robot,           m.RobotCamera,     m.Level1Cam1Anim,  m.Level1Cam2Anim,
                                          m.Level1VFrwdAnim, m.Level1VbackAnim, m.Level1Character, m.Level1interior};
        // The stands and planes that were not selected are watched too, so switching the wrong one
        // adds an event to the list.
        watched.insert(watched.end(), m.Level1StaticPlane.begin(), m.Level1StaticPlane.end());
        watched.insert(watched.end(), m.LevelVehicleStand.begin(), m.LevelVehicleStand.end());
        for (const auto& h : watched) h.get()->add<SwitchProbe>().events = &events;
        frames(1);
        m.Level1Cam1Anim->show();  // what the robot's contact does first
        for (const auto& b : m.RobotControllerButton) b.get()->hide();
        // Drops what the first frame and the contact switched, so the list begins with the cut
        // scene's own first step.
        events.clear();
        called_at = engine().real_time();
        m.showLevel1CutScene();
    }
};

TEST_F(Level1CutScene, SwitchesRunInOrderForTheSelectedPlaneOnly) {
    begin();
    // Two seconds past the last step at 38 s, so a stray late switch would be recorded too.
    seconds(40.0);
    const std::pair<double, const char*> expected[] = {
        {0, "+Level1StaticPlane_2"},
        {0, "+LevelVehicleStand_2"},  // the stand shows with its plane
        {0, "-Robot"},
        {0, "-RobotCamera"},
        {5, "-Level1Cam1Anim"},
        {5, "+Level1Cam2Anim"},
        {12, "-LevelVehicleStand_2"},
        {12, "+Level1VFrwdAnim"},
        {12, "-Level1Cam2Anim"},
        {18, "-Level1VFrwdAnim"},
        {18, "+LevelVehicleStand_2"},
        {18, "+Level1Character"},
        {33, "-Level1Character"},
        {33, "-LevelVehicleStand_2"},
        {33, "+Level1VbackAnim"},
        {38, "-Level1StaticPlane_2"},
        {38, "+Level1interior"},
    };
    // Stops the test on a different count, as the loop below indexes both lists with the same i.
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].second, expected[i].second) << i;
        const double after = events[i].first - called_at;
        EXPECT_GE(after, expected[i].first - 1e-6) << expected[i].second;
        // A step may come up to one frame late, as it runs on the first frame at or after its
        // time: the 12 s step is accepted from 12.0 to about 12.017 s.
        EXPECT_LE(after, expected[i].first + frame_dt + 1e-6) << expected[i].second;
    }
    EXPECT_TRUE(shown(gm().Level1interior));
    EXPECT_TRUE(shown(gm().Level1VbackAnim)) << "both stay shown after the cut scene";
}

TEST_F(Level1CutScene, TenSecondsOfPauseInStepFourPutTheCockpitAt48Seconds) {
    begin();
    // Step four, with the pilot, runs from 18 s to 33 s, so the pause falls inside it. The 600
    // frames add ten real seconds to each later step, moving the cockpit from 38 s to 48 s.
    seconds(20.0);
    pui().PauseGame();
    frames(600);
    pui().ResumeGame();
    while (!shown(gm().Level1interior) && engine().real_time() - called_at < 60.0) frames(1);
    // The loop above also ends at 60 s if the cockpit does not appear, and the upper bound then
    // fails.
    const double after = engine().real_time() - called_at;
    EXPECT_GE(after, 48.0 - 1e-6);
    EXPECT_LE(after, 48.0 + frame_dt + 1e-6);
}

// ---- sessions in a row and stored values out of range ----

TEST_F(FlightSession, SecondSessionKeepsTheFlagsItsLevelLeavesUnassigned) {
    start({1, 2});
    ASSERT_EQ(GameManager::levelCheckPoint, 3);
    GameManager::LevelCompleted = true;
    struct Next {
        Selection s;
        int score;
    };
    // The order matters for the score: mode 3 and level 11 write none, so the last two rows expect
    // the 300 that level 1 left behind.
    for (const Next& n :
         {Next{{1, 5}, 700}, Next{{1, 6}, 800}, Next{{1, 1}, 300}, Next{{3, 4}, 300}, Next{{1, 11}, 300}}) {
        start(n.s);
        EXPECT_FALSE(GameManager::LevelCompleted) << "every set-up clears the win";
        EXPECT_EQ(GameManager::levelCheckPoint, 3) << "mode " << n.s.mode << " level " << n.s.level;
        EXPECT_EQ(GameManager::TotalCheckPoints, 3);
        EXPECT_EQ(GameManager::LevelScore, n.score);
    }
}

TEST_F(FlightSession, StoredPlaneOutsideTheListsIsPlayedAsPlaneZero) {
    // A value far past the end, the first one past it, and one below zero.
    for (int stored : {57, saved::plane_count(), -1}) {
        start({1, 2, stored});
        // Placed by the set-up; from the first frame on its flight controller stands it on its wheels.
        EXPECT_TRUE(same_pose(at(gm().AirPlaneFly, 0), at(gm().mode1AirPlanePosition, 0)));
        frames(1);
        EXPECT_TRUE(shown(gm().AirPlaneFly, 0)) << stored;
        start({2, 3, stored});
        // Level 3 of mode 2 uses slot 2, so the fallback changes the plane and not the place it
        // starts from.
        EXPECT_TRUE(same_pose(at(gm().AirPlaneFly, 0), at(gm().mode2AirPlanePosition, 2))) << stored;
        pui().PressOk();
        pui().pressDoor();
        pui().pressPressure();
        pui().pressStart();
        EXPECT_TRUE(shown(gm().AirPlaneFly, 0)) << "the start-up hands over plane 0";
    }
}

TEST_F(FlightSession, LevelOrModeOutsideTheTableConfiguresNothingAndTimesOut) {
    const int past1 = saved::levels_in(1) + 1, past2 = saved::levels_in(2) + 1;
    // Covers the first level past each table, zero and negative levels, and modes other than 1 and
    // 2.
    const Selection cases[] = {{1, past1}, {1, 0}, {1, -3}, {2, past2}, {2, 0}, {3, 1}, {-3, 2}, {0, 0}};
    for (const Selection& s : cases) {
        SCOPED_TRACE("mode " + std::to_string(s.mode) + " level " + std::to_string(s.level));
        // A score no level gives, so finding it unchanged shows that the set-up wrote none.
        GameManager::LevelScore = 77;
        start(s);
        EXPECT_EQ(GameManager::LevelScore, 77);
        EXPECT_EQ(text(gm().t_instructionText), "A") << "the goal text stays \"AirPlane Game\"";
        // Every command that indexes by level runs without reading past a list.
        pui().PressOk();
        pui().pressDoor();
        pui().pressPressure();
        pui().pressStart();
        gm().ShowAirplaneDrive();
        frames(1);
        // With no level time set, the first frame already takes the clock just below zero, which
        // still reads 00:00, and the next frame ends the session.
        EXPECT_EQ(text(gm().t_timeText), "00:00");
        for (int i = 0; i < saved::levels_in(1); ++i) {
            EXPECT_FALSE(shown(gm().mode1Level, i));
            EXPECT_FALSE(shown(gm().mode2Level, i));
        }
        frames(1);
        EXPECT_EQ(engine().scene_name(), "GameEnd") << "a failure by time-out";
        EXPECT_FALSE(GameManager::LevelCompleted);
    }
}

// ---- the program ----

struct RunResult {
    // Stays -1 if the pipe or the spawn fails, and is also -1 when the program ends by a signal,
    // so a check for 0 covers those cases.
    int status = -1;
    std::string out;
};

// Runs the game binary with these arguments (no shell) and collects its standard output.
RunResult run_quendral(const std::vector<std::string>& args) {
    const std::string program = NQ_BINARY_DIR "/quendral";
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers lead into the strings of all, so they are collected after the last string is
    // in; growing all later could leave them dangling. The null at the end is what marks the end
    // of the arguments.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipe_fds[2];
    RunResult r;
    if (pipe(pipe_fds) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output goes to the pipe; standard error is not redirected, so it stays out of the
    // result.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end before reading: while any copy is open, read does not
    // report the end and the loop below would wait for ever.
    close(pipe_fds[1]);
    if (spawned != 0) {
        close(pipe_fds[0]);
        return r;
    }
    char buf[4096];
    // Reads up to the end of the output before waiting for the process. Waiting first could lock
    // both up, with the child blocked on a full pipe.
    for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) r.out.append(buf, static_cast<size_t>(n));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(SessionProgram, HeadlessModeTwoLevelOneLogsTheFirstFrameAndTimesOutAt160Seconds) {
    // The selection goes into a prefs file in a temporary folder, so the run does not depend on or
    // change a player's stored choices.
    TempFolder dir;
    const std::string prefs = (dir / "prefs.db").string();
    ASSERT_EQ(run_quendral({"prefs", "set", "SelectMode", "int", "2", "--prefs", prefs}).status, 0);
    ASSERT_EQ(run_quendral({"prefs", "set", "SelectLevel", "int", "1", "--prefs", prefs}).status, 0);
    // Ten seconds more than the level's 160, so the time-out falls inside the run.
    const RunResult run =
        run_quendral({"--headless", "--trace", "--scene", "GamePlay", "--seconds", "170", "--prefs", prefs});
    ASSERT_EQ(run.status, 0) << run.out;

    // Negative means not seen yet. The loop keeps the first match of each, and a line that is
    // missing fails the bounds below.
    double first_frame = -1, game_end = -1;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        double t = 0;
        std::string category, rest;
        words >> t >> category;
        // Skips the blanks after the category, then takes the rest of the line whole, so a message
        // with spaces in it stays in one piece.
        std::getline(words >> std::ws, rest);
        if (category == "log" && rest == "Planceeee" && first_frame < 0) first_frame = t;
        if (category == "scene" && rest == "GameEnd" && game_end < 0) game_end = t;
    }
    // The tolerance is under half a frame, so a line logged at time zero or in the second frame
    // would fail.
    EXPECT_NEAR(first_frame, 1.0 / 60.0, 0.006) << run.out;
    EXPECT_GE(game_end, 160.0) << run.out;
    // Three frames of room after 160 s, as the clock must first fall below zero and the scene
    // changes on the frame after that.
    EXPECT_LE(game_end, 160.05) << run.out;
}

}  // namespace
}  // namespace nq::test
