// The main menu in the real menu scene: the loading sequence on first and later visits, with and
// without ads, the sound switch across visits and launches, the volume slider, the exit
// confirmation, the panels with their cameras and the link buttons.
#include "menu/main_menu_manager.h"

#include "menu/menu_world.h"
#include "menu/sounds_manager.h"
#include "platform/core/app_services.h"
#include "platform/store/temp_folder.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

using test::MenuWorld;
// Plays the menu scene headless, with taps and fixed frames, and reads the outcome from panel
// handles, the preference store, the app services and the trace. The loading tests call start and
// time the steps themselves; the others call start_to_menu, which runs 5.1 s so that the
// five-second sequence is over. A scene reload builds a new MainMenuManager, so w.menu() has to be
// asked again afterwards, while the store and the app services carry on. Time tolerances are
// multiples of this frame, because a change is only noticed at a frame boundary.
constexpr double frame = MenuWorld::dt;

// Reads the trace, not the screen: once the banner has been shown this stays true until w.mark()
// starts a new count.
bool banner_up(MenuWorld& w) { return w.count("ads banner show unit=nq-test-banner-menu") > 0; }
bool menu_up(MenuWorld& w) { return w.shown(w.menu().MainMenuPannel); }
// A toggle face as the menu set it (the menu panel around it may still be hidden).
bool face(const ObjectHandle& h) { return h.alive() && h->shown_self(); }

// Leaves for the flight and comes back within one run. Each load gets a frame to take effect, and
// the manager's process-wide flags are kept, which is what makes this a later visit and not a
// launch.
void revisit(MenuWorld& w) {
    w.engine().load_scene("GamePlay");
    w.game.step(1);
    w.engine().load_scene("GameMenu");
    w.game.step(1);
}

TEST(MainMenuLoading, FirstLaunchShowsNoAdTheBannerAtTwoSecondsAndTheMenuAtFive) {
    MenuWorld w;
    w.start();
    MainMenuManager& mm = w.menu();
    EXPECT_TRUE(w.shown(mm.LoadingPannel));
    EXPECT_FALSE(w.shown(mm.MainMenuPannel));
    EXPECT_FALSE(w.shown(mm.LevelSelectionPanel));
    EXPECT_FALSE(w.shown(mm.mainmenuCamera));
    EXPECT_FALSE(w.shown(mm.planeSelectionCamera));
    EXPECT_TRUE(w.shown(mm.Enviroment) && w.shown(mm.Enviroment02));
    // The volume has to be checked before the waits below, since it is 1 again once the menu
    // shows.
    EXPECT_EQ(w.engine().master_volume(), 0.0f) << "silent behind the loading screen";
    EXPECT_EQ(w.app().sleep_timeout, AppServices::never_sleep);
    EXPECT_EQ(saved::read(w.store(), saved::Sound), 1);
    EXPECT_TRUE(face(mm.SoundOn));
    EXPECT_FALSE(face(mm.SoundOff));

    EXPECT_NEAR(w.seconds_until([&] { return banner_up(w); }), 2.0, 1.5 * frame);
    EXPECT_FALSE(menu_up(w));
    // This wait starts where the banner wait ended, so 3.0 here is 5.0 s after the start.
    EXPECT_NEAR(w.seconds_until([&] { return menu_up(w); }), 3.0, 1.5 * frame);
    EXPECT_FALSE(w.shown(mm.LoadingPannel));
    EXPECT_TRUE(w.shown(mm.mainmenuCamera));
    EXPECT_FALSE(w.shown(mm.planeSelectionCamera));
    EXPECT_EQ(w.engine().master_volume(), 1.0f);
    EXPECT_EQ(w.count("ads interstitial show"), 0);
}

TEST(MainMenuLoading, LaterVisitInTheSameRunRunsTheInterstitialFirst) {
    MenuWorld w;
    w.start_to_menu();
    // The first visit already put a banner line in the trace; without the mark banner_up would be
    // true at once.
    w.mark();
    revisit(w);
    const double loaded_at = w.engine().time();
    ASSERT_GE(w.seconds_until([&] { return w.count("ads interstitial show") > 0; }), 0.0);
    EXPECT_FALSE(banner_up(w));
    // MoveOnAfterAd is the signal the loading sequence waits for on this path, so both delays
    // below are measured from it.
    ASSERT_GE(w.seconds_until([&] { return AdsManager::Instance(w.engine()).MoveOnAfterAd(); }), 0.0);
    const double moved_on_at = w.engine().time();
    // A loaded interstitial shows after one real second and releases the screen one second later.
    EXPECT_NEAR(moved_on_at - loaded_at, 2.0, 2.5 * frame);
    ASSERT_GE(w.seconds_until([&] { return banner_up(w); }), 0.0);
    EXPECT_NEAR(w.engine().time() - moved_on_at, 2.0, 2.5 * frame);
    ASSERT_GE(w.seconds_until([&] { return menu_up(w); }), 0.0);
    // Counted from the scene load this is about 7 s: 2 s for the interstitial, then the usual 2 +
    // 3 s.
    EXPECT_NEAR(w.engine().time() - moved_on_at, 5.0, 2.5 * frame);
}

TEST(MainMenuLoading, AdsOffMeansNoBannerAndFiveSecondsOnEveryVisit) {
    MenuWorld w;
    // Written before start, so that the first loading sequence already runs with ads off.
    saved::write(w.store(), saved::AdsStatus, 1);
    w.start();
    EXPECT_NEAR(w.seconds_until([&] { return menu_up(w); }), 5.0, 1.5 * frame);
    revisit(w);
    // Still 5 s, not the 7 s of a visit with an interstitial: with ads off there is no ad to wait
    // for.
    EXPECT_NEAR(w.seconds_until([&] { return menu_up(w); }), 5.0, 1.5 * frame);
    // No mark was set, so this covers both visits.
    EXPECT_FALSE(banner_up(w));
    EXPECT_EQ(w.count("ads interstitial show"), 0);
}

TEST(MainMenuSound, MutedPlayerComingBackStaysSilentWithTheToggleOff) {
    MenuWorld w;
    w.start_to_menu();
    // A pointer and not a reference, because it is pointed at the new manager after the revisit.
    MainMenuManager* mm = &w.menu();
    // The button is named after the state it shows, so tapping SoundOnButton mutes and brings up
    // the SoundOff face.
    w.tap("SoundOnButton");
    EXPECT_EQ(w.engine().master_volume(), 0.0f);
    EXPECT_EQ(saved::read(w.store(), saved::Sound), 0);
    EXPECT_TRUE(face(mm->SoundOff));
    EXPECT_FALSE(face(mm->SoundOn));

    revisit(w);
    mm = &w.menu();
    EXPECT_TRUE(face(mm->SoundOff));
    EXPECT_FALSE(face(mm->SoundOn));
    // 5 + 3 = 8 s, against the roughly 7 s that an interstitial and the loading sequence take.
    w.run(MenuWorld::loading_seconds + 3.0);  // the interstitial, then the loading sequence
    ASSERT_TRUE(menu_up(w));
    // Closed before the volume is read and the next button tapped, so that neither happens with
    // the ad still up.
    w.close_ad();
    EXPECT_EQ(w.engine().master_volume(), 0.0f) << "the switch still says off";

    w.tap("SoundOffButton");
    EXPECT_EQ(w.engine().master_volume(), 1.0f);
    EXPECT_EQ(saved::read(w.store(), saved::Sound), 1);
    EXPECT_TRUE(face(mm->SoundOn));
}

// Muting lasts across visits but not across launches: start writes Sound back to 1 over the stored
// 0. Two worlds on one preference file stand for the two launches.
TEST(MainMenuSound, NextLaunchStartsWithSoundOnAfterMuting) {
    test::TempFolder folder;
    const auto file = folder / "prefs.db";
    {
        MenuWorld w(test::file_config(file));
        w.start_to_menu();
        w.tap("SoundOnButton");
        ASSERT_EQ(saved::read(w.store(), saved::Sound), 0);
        // The first world shuts down and leaves its scope before the second opens the same file.
        w.game.shutdown();
    }
    MenuWorld w(test::file_config(file));
    w.start();
    EXPECT_EQ(saved::read(w.store(), saved::Sound), 1);
    EXPECT_TRUE(face(w.menu().SoundOn));
    w.run(MenuWorld::loading_seconds + 0.1);
    EXPECT_EQ(w.engine().master_volume(), 1.0f);
}

// The switch acts on the engine's master volume only. The music source's own volume and the stored
// one must survive an off and on, or the player's slider setting would be lost.
TEST(MainMenuSound, ToggleClicksNothingAndLeavesTheMusicVolumeAlone) {
    MenuWorld w;
    w.start_to_menu();
    const float music = SoundsManager::Instance->music()->volume;
    const float stored = saved::read(w.store(), saved::Volume);
    const int clicks = w.menu().click->plays();
    w.tap("SoundOnButton");
    w.tap("SoundOffButton");
    EXPECT_EQ(w.menu().click->plays(), clicks);
    EXPECT_EQ(SoundsManager::Instance->music()->volume, music);
    EXPECT_EQ(saved::read(w.store(), saved::Volume), stored);
}

TEST(MainMenuSlider, ShowsTheStoredVolumeOneSecondAfterCreationNotBefore) {
    MenuWorld w;
    // Marks the first-run volume as already set; otherwise the start would store its default over
    // the 0.65 below.
    saved::write(w.store(), saved::FirstVolume, 1.0f);
    saved::write(w.store(), saved::Volume, 0.65f);
    w.start();
    Slider& slider = *w.menu().SoundSlider;
    // 59 frames of 1/60 s are 0.983 s, just short of the second; the next single step completes
    // it.
    w.game.step(59);
    EXPECT_EQ(slider.value(), 0.0f);
    w.game.step(1);
    EXPECT_FLOAT_EQ(slider.value(), 0.65f);
    // The slider stood at 0 for a second, and that 0 must not have been written back as the
    // volume.
    EXPECT_FLOAT_EQ(saved::read(w.store(), saved::Volume), 0.65f);
}

TEST(MainMenuSlider, DraggingSetsTheMusicVolumeAndStoresIt) {
    MenuWorld w;
    w.start_to_menu();
    w.tap("SettingsButton");
    // The panel has only just opened, so its widgets need a layout before the slider's rectangle
    // can be used.
    w.game.ui().layout(w.engine());
    const Widget::Rect r = widget_rect(*w.engine().find("MusicSlider"));
    // Three quarters along the width, so the expected volume is 0.75. The pointer events are
    // pushed by hand because w.tap insists on hitting a Button.
    const glm::vec2 at{r.min.x + r.extent().x * 0.75f, r.centre().y};
    w.engine().log().start_capture();
    w.engine().input().push_pointer({0, PointerPhase::down, at});
    w.engine().input().push_pointer({0, PointerPhase::up, at});
    w.game.step(1);
    EXPECT_NEAR(saved::read(w.store(), saved::Volume), 0.75f, 0.01f);
    EXPECT_NEAR(SoundsManager::Instance->music()->volume, 0.75f, 0.01f);
    EXPECT_TRUE(w.engine().log().contains("Volume : 0.75"));
    EXPECT_EQ(w.engine().master_volume(), 1.0f);
}

TEST(MainMenuExit, NoClosesOnlyTheConfirmationAndYesQuits) {
    MenuWorld w;
    w.start_to_menu();
    MainMenuManager& mm = w.menu();
    w.tap("ExitButton");
    EXPECT_TRUE(w.shown(mm.ExitPannel));
    w.game.ui().layout(w.engine());
    // PlayButton is still shown beneath the confirmation, so find returns it; the hit test must
    // nevertheless come back empty at its centre.
    Component* hit = w.game.ui().hit(widget_rect(*w.engine().find("PlayButton")).centre());
    EXPECT_EQ(hit, nullptr) << "the confirmation keeps taps off the menu";
    w.tap("ExitNoButton");
    EXPECT_FALSE(w.shown(mm.ExitPannel));
    EXPECT_TRUE(w.shown(mm.MainMenuPannel));
    EXPECT_EQ(w.app().quit_calls, 0);
    w.tap("ExitButton");
    w.tap("ExitYesButton");
    // The quit is only counted here, so the world goes on running and the number can be checked.
    EXPECT_EQ(w.app().quit_calls, 1);
}

TEST(MainMenuPanels, PlayAndBackSwitchPanelsAndCamerasTheHangarButtonKeepsTheCamera) {
    MenuWorld w;
    w.start_to_menu();
    MainMenuManager& mm = w.menu();
    const int clicks = mm.click->plays();
    w.tap("PlayButton");
    EXPECT_FALSE(w.shown(mm.MainMenuPannel));
    EXPECT_TRUE(w.shown(mm.PlaneSelectionPanel));
    EXPECT_TRUE(w.shown(mm.planeSelectionCamera));
    EXPECT_FALSE(w.shown(mm.mainmenuCamera));
    w.tap("HangarBackButton");
    EXPECT_TRUE(w.shown(mm.MainMenuPannel));
    EXPECT_FALSE(w.shown(mm.PlaneSelectionPanel));
    EXPECT_TRUE(w.shown(mm.mainmenuCamera));
    EXPECT_FALSE(w.shown(mm.planeSelectionCamera));

    // A second way into the hangar, which changes the panel but not the camera, unlike PlayButton
    // above.
    w.tap("HangarButton");
    EXPECT_TRUE(w.shown(mm.PlaneSelectionPanel));
    EXPECT_TRUE(w.shown(mm.mainmenuCamera)) << "this entry leaves the cameras as they are";
    w.tap("SelectPlaneButton");
    EXPECT_TRUE(w.shown(mm.ModeSelectionPannel));
    w.tap("ModeBackButton");
    EXPECT_FALSE(w.shown(mm.ModeSelectionPannel));
    EXPECT_TRUE(w.shown(mm.PlaneSelectionPanel));
    // Going back from the modes sets the hangar camera even though this hangar visit began with
    // the menu camera.
    EXPECT_TRUE(w.shown(mm.planeSelectionCamera));
    EXPECT_FALSE(w.shown(mm.mainmenuCamera));
    // Five buttons were tapped: play, hangar back, hangar, select and mode back. It is a lower
    // bound, so extra clicks do not fail it.
    EXPECT_GE(mm.click->plays(), clicks + 5);
}

TEST(MainMenuPanels, OverlaysOpenOverTheMenuAndCloseWithTheirButtons) {
    MenuWorld w;
    w.start_to_menu();
    MainMenuManager& mm = w.menu();
    w.tap("SettingsButton");
    EXPECT_TRUE(w.shown(mm.SettingPanel));
    w.tap("SettingCloseButton");
    EXPECT_FALSE(w.shown(mm.SettingPanel));
    w.tap("DailyRewardButton");
    EXPECT_TRUE(w.shown(mm.DailyRewardPanel));
    EXPECT_TRUE(w.shown(mm.DailyRewardPanel02));
    w.tap("DailyRewardCloseButton");
    // The daily reward is made of two objects, and both must be gone for this to pass.
    EXPECT_FALSE(w.shown(mm.DailyRewardPanel) || w.shown(mm.DailyRewardPanel02));
    EXPECT_TRUE(w.shown(mm.MainMenuPannel));
}

TEST(MainMenuPanels, ModeShortcutSkipsTheWeatherAndRefreshesTheLevels) {
    MenuWorld w;
    // Two levels done in mode 2 open the third as well, hence LevelButton3 shown and LevelButton4
    // not.
    saved::write(w.store(), saved::HighestLevelM2, 2);
    saved::write(w.store(), saved::GameType, 3);
    w.start_to_menu();
    // Called directly, without going through the mode and weather panels.
    w.menu().ModeSeleted(2);
    EXPECT_EQ(saved::read(w.store(), saved::SelectMode), 2);
    EXPECT_TRUE(w.shown(w.menu().LevelSelectionPanel));
    EXPECT_TRUE(w.shown("LevelButton3"));
    EXPECT_FALSE(w.shown("LevelButton4"));
    EXPECT_EQ(saved::read(w.store(), saved::GameType), 3) << "the weather keeps its last value";
}

TEST(MainMenuLinks, RatePrivacyAndMoreGamesOpenTheirPagesWithAClick) {
    MenuWorld w;
    w.start_to_menu();
    const int clicks = w.menu().click->plays();
    w.tap("RateButton");
    w.tap("MoreGamesButton");
    w.tap("PrivacyButton");
    // Stops the test here if a page is missing, since the lines below index the list. Its order is
    // the order of the taps.
    ASSERT_EQ(w.app().opened_urls.size(), 3u);
    EXPECT_NE(w.app().opened_urls[0].find("details?id=com.newquendral.airport"), std::string::npos);
    EXPECT_NE(w.app().opened_urls[1].find("developer?id="), std::string::npos);
    EXPECT_NE(w.app().opened_urls[2].find("/view/privacy"), std::string::npos);
    EXPECT_EQ(w.menu().click->plays(), clicks + 3);
}

}  // namespace
}  // namespace nq
