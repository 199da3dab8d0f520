// The gallery: every screen a player meets, rendered at 1280x720 into NQ_GALLERY_DIR (default
// build/gallery) so the look can be judged by eye. scripts/gallery runs it under Xvfb.
#include "e2e/gallery_shots.h"

#include "ads/ads_manager.h"
#include "driver/autopilot/autopilot.h"
#include "driver/autopilot/ui_driver.h"
#include "driver/replay/level_playback.h"
#include "driver/replay/replay_watch.h"
#include "session/game_manager.h"
#include "session/saved_state.h"

namespace nq::gallery {
namespace {

void flight(Gallery& shots, int mode, int level, const char* shot, double before_ok, double after_start,
            const char* air_shot = nullptr, double air_seconds = 0.0) {
    Session s(("flight.db"));
    GameApp g(s.cfg);
    begin_level(g, mode, level, (mode * 3 + level) % 10, level % 3 == 0 ? 2 : 1, before_ok);
    run(g, after_start);
    shots.shoot(g, shot);
    if (air_shot) {
        g.engine().input().push_key({Key::shift, true});
        run(g, air_seconds);
        shots.shoot(g, air_shot);
    }
}

TEST(GuiGallery, EveryScreenAPlayerMeets) {
    Gallery shots;
    std::string why;
    if (!shots.open(why)) GTEST_SKIP() << "no display to render on (scripts/gallery starts Xvfb): " << why;
    std::filesystem::create_directories(gallery_dir());

    {  // The menus, on a store with some progress.
        Session s("menu.db");
        GameApp g(s.cfg);
        saved::write(g.store(), saved::TotalCash, 1250);
        saved::write(g.store(), saved::HighestLevelM1, 3);
        const int best[] = {3, 2, 1};  // levels 1 to 3 won, the fourth open and never won
        for (int level = 1; level <= 3; ++level) saved::write(g.store(), *saved::stars_key(1, level), best[level - 1]);
        g.start("GameMenu");
        run(g, 1.5);
        shots.shoot(g, "01_loading");
        run(g, 4.0);
        shots.shoot(g, "02_main_menu");
        tap(g, "SettingsButton");
        run(g, 0.3);
        shots.shoot(g, "03_settings");
        tap(g, "FlyingSettingsButton");
        shots.shoot(g, "03_settings_flying");
        tap(g, "KeySettingsButton");
        shots.shoot(g, "03_settings_keys");
        tap(g, "KeyButton11");  // the throttle's down onto the brakes' Space: the longest line
        g.engine().input().push_key({Key::space, true});
        run(g, 0.05);
        g.engine().input().push_key({Key::space, false});
        shots.shoot(g, "03_settings_keys_moved");
        tap(g, "KeysResetButton");
        tap(g, "KeysCloseButton");
        tap(g, "FlyingCloseButton");
        tap(g, "SoundSettingsButton");
        shots.shoot(g, "03_settings_sound");
        tap(g, "SoundCloseButton");
        tap(g, "SettingCloseButton");
        tap(g, "PlayButton");
        run(g, 2.5);
        shots.shoot(g, "04_hangar");
        tap(g, "SelectPlaneButton");
        shots.shoot(g, "05_mode");
        tap(g, "Mode1Button");
        shots.shoot(g, "06_weather");
        tap(g, "RainWeatherButton");
        shots.shoot(g, "07_levels");
        // A test ad, as the interstitial shows it.
        AdsManager::Instance(g.engine()).ShowInterstitial();
        run(g, 1.5);
        shots.shoot(g, "08_test_ad");
    }

    flight(shots, 2, 1, "09_mode2_start", 5.0, 1.0, "10_mode2_in_the_air", 25.0);
    flight(shots, 1, 2, "11_mode1_runway", 7.0, 1.0, "12_mode1_climbing", 20.0);
    flight(shots, 1, 3, "13_landing_approach", 7.0, 3.0);
    flight(shots, 1, 4, "14_parking", 13.0, 6.0);  // the plane's panel comes up 12 s in
    flight(shots, 1, 6, "15_tanker", 8.0, 9.0);
    flight(shots, 1, 7, "16_cargo", 8.0, 9.0);

    {  // The level-1 walk and its cut scene.
        Session s("cut.db");
        GameApp g(s.cfg);
        saved::write(g.store(), saved::SelectMode, 1);
        saved::write(g.store(), saved::SelectLevel, 1);
        g.start("GamePlay");
        run(g, 6.0);
        tap(g, "okBtn");
        run(g, 1.0);
        shots.shoot(g, "17_robot_walk");
        // The robot reaches its checkpoint, as a walk there would end: that starts the cut scene.
        SceneObject* robot = g.engine().find("Robot");
        SceneObject* goal = g.engine().find("robot_checkpoint");
        ASSERT_TRUE(robot && goal);
        robot->set_position(goal->position());
        run(g, 14.0);
        EXPECT_FALSE(g.engine().find("RobotForward")) << "the robot's controls stay on in the cut scene";
        shots.shoot(g, "18_level1_cut_scene");
        tap(g, "PauseButton");
        shots.shoot(g, "19_pause");
    }

    // The success panel, then each way of losing with what was left and its tip.
    const struct {
        const char* shot;
        FailReason why;
        LevelStanding left;
    } ends[] = {
        {"20_success", FailReason::none, {}},
        {"21_failure", FailReason::sea, {PlayerDoing::flying, 3, 5, true, 90}},
        {"21b_failure_clock_rings_left", FailReason::time_out, {PlayerDoing::flying, 3, 5, true, 90}},
        {"21c_failure_clock_on_runway", FailReason::time_out, {PlayerDoing::on_runway, 1, 5, true, 90}},
        {"21d_failure_clock_taxiing", FailReason::time_out, {PlayerDoing::taxiing, 2, 3, false, 0}},
        {"21e_failure_taxi_into_plane", FailReason::crash, {PlayerDoing::taxiing, 1, 3, false, 0}},
        {"21f_failure_walking", FailReason::time_out, {PlayerDoing::walking, 1, 1, false, 0}},
    };
    for (const auto& end : ends) {
        const bool won = end.why == FailReason::none;
        Session s("end.db");
        GameApp g(s.cfg);
        saved::write(g.store(), saved::AdsStatus, 1);
        saved::write(g.store(), saved::SelectMode, 1);
        saved::write(g.store(), saved::SelectLevel, 3);
        saved::write(g.store(), saved::TotalCash, 2400);
        session::start_level();
        session::note_standing(end.left);
        GameManager::LevelCompleted = won;
        GameManager::LevelFailReason = end.why;  // the reason under the title
        GameManager::LevelScore = 300;
        GameManager::LevelClockLength = 150.0f;
        GameManager::LevelTimeLeft = 40.0f;  // two stars of three
        g.start("GameEnd");
        run(g, 3.0);
        shots.shoot(g, end.shot);
    }
    GameManager::LevelCompleted = false;
    GameManager::LevelFailReason = FailReason::none;
}

// A level flown by the autopilot, its level end with "Watch replay", and the replay in its orbit,
// chase and cockpit views, and at its end.
TEST(GuiGallery, WatchingALevelAgain) {
    Gallery shots;
    std::string why;
    if (!shots.open(why)) GTEST_SKIP() << "no display to render on (scripts/gallery starts Xvfb): " << why;
    std::filesystem::create_directories(gallery_dir());
    Session s("watch.db");
    GameApp g(s.cfg);
    saved::write(g.store(), saved::HighestLevelM1, 4);
    Autopilot pilot(g, {{1, 5}});
    g.start("GameMenu");
    for (int i = 0; i < 60 * 200 && !pilot.finished(); ++i) {
        pilot.act();
        g.step(1);
    }
    run(g, 1.0);
    shots.shoot(g, "37_level_end_watch_replay");

    UiDriver fingers(g.engine(), g.ui(), g.ads().service());
    ASSERT_TRUE(fingers.tap("WatchReplay"));
    g.step(1);
    ReplayWatch* watch = g.replay_watch();
    ASSERT_NE(watch, nullptr);
    ASSERT_NE(watch->playback(), nullptr);
    for (int i = 0; i < 600 && !watch->playback()->ready(); ++i) g.step(1);
    run(g, 9.0);
    shots.shoot(g, "38_replay_orbit");
    ASSERT_TRUE(UiDriver(g.engine(), g.ui(), g.ads().service()).tap("ChangeView"));
    run(g, 1.0);
    shots.shoot(g, "39_replay_chase");
    ASSERT_TRUE(UiDriver(g.engine(), g.ui(), g.ads().service()).tap("ChangeView"));
    run(g, 1.0);
    shots.shoot(g, "40_replay_cockpit");
    for (int i = 0; i < 60 * 30 && !watch->playback()->ended(); ++i) g.step(1);
    ASSERT_TRUE(UiDriver(g.engine(), g.ui(), g.ads().service()).tap("ChangeView"));
    run(g, 0.5);
    shots.shoot(g, "41_replay_end");
}

}  // namespace
}  // namespace nq::gallery
