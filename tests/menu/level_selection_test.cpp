// Mode, weather and level selection in the real menu scene: the lock rule, the panel order and
// the level button's load through an interstitial.
#include "menu/level_selection.h"

#include "ads/ads_manager.h"

#include "menu/menu_world.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

using test::MenuWorld;
constexpr double frame = MenuWorld::dt;

// Reads the two objects' own flags, so the lock state can be checked while the level panel itself
// is still closed, as several tests below do.
bool open(const LevelSelection& l, std::size_t i) {
    return l.LevelBtns[i]->shown_self() && !l.LevelLockBtns[i]->shown_self();
}
// Not simply the opposite of open(): a slot showing both faces, or neither, is neither open nor
// locked.
bool locked(const LevelSelection& l, std::size_t i) {
    return !l.LevelBtns[i]->shown_self() && l.LevelLockBtns[i]->shown_self();
}
// Counts the open levels and also checks each slot on the way, so every caller gets the one-face
// rule tested for the mode now in the store.
int open_count(const LevelSelection& l) {
    int n = 0;
    // A mode with fewer levels than the panel has buttons shows neither face of the rest.
    const int mode = saved::read(l.engine().prefs(), saved::SelectMode);
    // Only modes 1 and 2 have a level count to ask for. With another stored mode all the buttons
    // are expected to show a face, so the result can still be 0 with every lock visible.
    const std::size_t count =
        mode == 1 || mode == 2 ? static_cast<std::size_t>(saved::levels_in(mode)) : l.LevelBtns.size();
    for (std::size_t i = 0; i < l.LevelBtns.size(); ++i) {
        if (i >= count) {
            EXPECT_FALSE(l.LevelBtns[i]->shown_self() || l.LevelLockBtns[i]->shown_self()) << "button " << i;
            continue;
        }
        // A slot with both faces or none fails here; otherwise it would just be left out of the
        // count.
        EXPECT_TRUE(open(l, i) || locked(l, i)) << "button " << i << " shows one face";
        n += open(l, i) ? 1 : 0;
    }
    return n;
}

// From the main menu through the hangar and the mode and weather panels to the levels.
void to_levels(MenuWorld& w, const char* mode_button = "Mode1Button", const char* weather = "ClearWeatherButton") {
    // The order matters, since each tap opens the panel that holds the next button. No other plane
    // is picked in the hangar on the way.
    w.tap("PlayButton");
    w.tap("SelectPlaneButton");
    w.tap(mode_button);
    w.tap(weather);
}

// One stored progress and the number of levels it should open. Both modes' highest levels are
// given, so a case can show that the other mode's progress is not used.
struct LockCase {
    int mode, highest_m1, highest_m2;
    int open;  // levels open, from level 1 up
};

class LevelLocks : public ::testing::TestWithParam<LockCase> {};

TEST_P(LevelLocks, LevelOneAndOnePastTheHighestCompletedAreOpen) {
    const LockCase& c = GetParam();
    // The store is written before the scene starts, so the locks are checked as the scene first
    // sets them up, with no button pressed.
    MenuWorld w;
    saved::write(w.store(), saved::HighestLevelM1, c.highest_m1);
    saved::write(w.store(), saved::HighestLevelM2, c.highest_m2);
    saved::write(w.store(), saved::SelectMode, c.mode);
    w.start();
    LevelSelection& levels = w.levels();
    EXPECT_EQ(levels.sm, c.mode);
    EXPECT_EQ(open_count(levels), c.open);
    // The count alone would accept a gap; this proves that the open levels are the first ones in a
    // row.
    for (int i = 0; i < c.open; ++i) EXPECT_TRUE(open(levels, static_cast<std::size_t>(i))) << "level " << i + 1;
}

// For modes 1 and 2 the expected count is the highest completed level plus one, kept between 1 and
// the mode's number of levels: 3 gives 4, -4 gives 1, and 11 gives 10 rather than 12. Modes 0 and
// 7 open nothing, whatever progress is stored.
INSTANTIATE_TEST_SUITE_P(StoredProgress, LevelLocks,
                         ::testing::Values(LockCase{1, 0, 0, 1},  // a new player
                                           LockCase{1, 3, 0, 4},  // three levels done: 1 to 4
                                           LockCase{2, 3, 0, 1},  // mode 2 has its own progress
                                           LockCase{2, 3, 6, 7},
                                           LockCase{1, 9, 0, 10},   // the highest the level end can store
                                           LockCase{1, 11, 0, 10},  // past the last button: all open, no further
                                           LockCase{1, -4, 0, 1},
                                           LockCase{0, 5, 5, 0},  // no mode chosen: level 1 locked too
                                           LockCase{7, 5, 5, 0}));

// No mode is stored, so the progress of 2 opens nothing at first. The mode button writes the mode
// and refreshes the locks at once: 2 completed levels give 3 open ones, already counted while the
// weather panel is showing.
TEST(LevelSelectionFlow, ModeNeverChosenLocksEverythingUntilTheModeButtonRefreshes) {
    MenuWorld w;
    saved::write(w.store(), saved::HighestLevelM1, 2);
    w.start_to_menu();
    EXPECT_EQ(LevelSelection::Instance.get(), &w.levels()) << "registered at the scene's start";
    EXPECT_EQ(open_count(w.levels()), 0);
    w.tap("PlayButton");
    w.tap("SelectPlaneButton");
    w.tap("Mode1Button");
    EXPECT_EQ(saved::read(w.store(), saved::SelectMode), 1);
    EXPECT_FALSE(w.shown(w.menu().ModeSelectionPannel));
    EXPECT_TRUE(w.shown("WeatherTypePanel"));
    EXPECT_EQ(open_count(w.levels()), 3);
    w.tap("SnowWeatherButton");
    EXPECT_EQ(saved::read(w.store(), saved::GameType), 3);
    EXPECT_FALSE(w.shown("WeatherTypePanel"));
    EXPECT_TRUE(w.shown(w.menu().LevelSelectionPanel));
    EXPECT_TRUE(w.shown("LevelButton3"));
    EXPECT_TRUE(w.shown("LevelLock4"));
}

// Mode 1 has four completed levels, so levels 1 to 5 are open and 6 is locked. Level 1 has
// different stars in each mode (3 and 2), which shows that the buttons follow the mode chosen and
// not the one shown before.
TEST(LevelSelectionStars, EachOpenLevelButtonShowsTheBestStarsOfTheChosenMode) {
    MenuWorld w;
    saved::write(w.store(), saved::HighestLevelM1, 4);
    saved::write(w.store(), saved::HighestLevelM2, 4);
    const std::pair<const char*, int> kept[] = {
        {"BestStarsM1L1", 3},
        {"BestStarsM1L2", 1},
        {"BestStarsM1L3", 7},  // 7: not a count of stars
        {"BestStarsM2L1", 2},
    };
    for (const auto& [key, stars] : kept) w.store().set_int(key, stars);
    w.start_to_menu();
    auto stars_on = [&](int level) {
        int n = 0;
        // Counts the filled stars only; the empty places are separate objects whose names end in
        // "Empty".
        for (int k = 0; k < 3; ++k)
            n += w.shown(("LevelStar" + std::to_string(level) + "_" + std::to_string(k)).c_str()) ? 1 : 0;
        return n;
    };
    to_levels(w);
    EXPECT_EQ(stars_on(1), 3);
    EXPECT_EQ(stars_on(2), 1);
    EXPECT_EQ(stars_on(3), 0) << "a bad stored value shows no stars";
    EXPECT_EQ(stars_on(4), 0) << "open, never won";
    EXPECT_EQ(stars_on(6), 0) << "locked";
    EXPECT_TRUE(w.shown("LevelStar4_0Empty")) << "the places show on an open button";

    // Back from the levels lands on the mode panel, so the second pass starts at the mode button,
    // without the hangar.
    w.tap("LevelBackButton");
    w.tap("Mode2Button");
    w.tap("ClearWeatherButton");
    EXPECT_EQ(stars_on(1), 2);
    EXPECT_EQ(stars_on(2), 0);
}

TEST(LevelSelectionFlow, BackButtonsLeadToTheModePanel) {
    MenuWorld w;
    w.start_to_menu();
    to_levels(w, "Mode2Button", "RainWeatherButton");
    EXPECT_EQ(saved::read(w.store(), saved::SelectMode), 2);
    EXPECT_EQ(saved::read(w.store(), saved::GameType), 2);
    w.tap("LevelBackButton");
    EXPECT_TRUE(w.shown(w.menu().ModeSelectionPannel));
    EXPECT_FALSE(w.shown(w.menu().LevelSelectionPanel));
    w.tap("Mode1Button");
    w.tap("WeatherBackButton");
    EXPECT_TRUE(w.shown(w.menu().ModeSelectionPannel));
    EXPECT_FALSE(w.shown("WeatherTypePanel"));
}

// The loading panel, the silence and the stored level are checked right after the tap, before any
// waiting. Ads are left on, so only a lower limit is set on the wait: the interstitial may make it
// longer.
TEST(LevelSelectionLoad, LevelButtonShowsLoadingAtOnceSilencesAndLoadsNoSoonerThanFourSeconds) {
    MenuWorld w;
    saved::write(w.store(), saved::HighestLevelM1, 4);
    w.start_to_menu();
    to_levels(w, "Mode1Button", "RainWeatherButton");
    w.mark();
    w.tap("LevelButton3");
    EXPECT_TRUE(w.shown(w.menu().LoadingPannel));
    EXPECT_EQ(w.engine().master_volume(), 0.0f);
    EXPECT_EQ(saved::read(w.store(), saved::SelectLevel), 3);
    const double waited = w.seconds_until([&] { return w.engine().scene_name() == "GamePlay"; });
    // One frame of slack, as the wait is counted in whole frames and starts after the tap. A
    // negative result, when the scene never comes, fails here too.
    EXPECT_GE(waited, 4.0 - frame);
    EXPECT_EQ(w.count("ads interstitial show"), 1);
    // What the flight reads at its start.
    EXPECT_EQ(saved::read(w.store(), saved::SelectMode), 1);
    EXPECT_EQ(saved::read(w.store(), saved::GameType), 2);
    EXPECT_EQ(saved::read(w.store(), saved::SelectIem), 0);
    EXPECT_EQ(saved::read(w.store(), saved::SelectLevel), 3);
    // The silence set by the level button must not carry over into the flight.
    EXPECT_EQ(w.engine().master_volume(), 1.0f);
}

TEST(LevelSelectionLoad, AdsOffLoadsFourSecondsAfterThePress) {
    MenuWorld w;
    saved::write(w.store(), saved::AdsStatus, 1);
    w.start_to_menu();
    to_levels(w);
    w.tap("LevelButton1");
    // The tap has already run a frame by the time it returns, so the press is dated one frame
    // back.
    const double pressed = w.engine().time() - frame;
    ASSERT_GE(w.seconds_until([&] { return w.engine().scene_name() == "GamePlay"; }), 0.0);
    // With ads off nothing adds to the wait, so it is bounded on both sides, unlike in the test
    // above; the one and a half frames allow for rounding to whole frames.
    EXPECT_NEAR(w.engine().time() - pressed, 4.0, 1.5 * frame);
}

// The manager's flow never releases the screen once the manager is gone; a fresh manager made in
// its place would not either, since it runs no interstitial.
TEST(LevelSelectionLoad, AdsManagerGoneDuringTheInterstitialStillLoadsTheFlight) {
    MenuWorld w;
    w.start_to_menu();
    to_levels(w);
    w.tap("LevelButton1");
    // Half a second past the silence puts the flow inside the interstitial. The check on
    // MoveOnAfterAd() below confirms it; if the ad were already over, destroying the manager would
    // prove nothing.
    w.run(LevelSelection::silence_before_ad + 0.5);
    ASSERT_TRUE(AdsManager::instance.alive());
    ASSERT_FALSE(AdsManager::instance->MoveOnAfterAd()) << "the interstitial should still be running";
    AdsManager::instance->object().destroy();
    // Only the arrival is required here, not its time: any result from 0 up means the flight
    // loaded.
    EXPECT_GE(w.seconds_until([&] { return w.engine().scene_name() == "GamePlay"; }), 0.0);
}

// The counterpart of the volume check above: the volume returns to the player's own setting after
// the load, not always to 1.
TEST(LevelSelectionLoad, MutedPlayerStartsTheFlightSilent) {
    MenuWorld w;
    saved::write(w.store(), saved::AdsStatus, 1);
    w.start_to_menu();
    w.tap("SoundOnButton");
    to_levels(w);
    w.tap("LevelButton1");
    ASSERT_GE(w.seconds_until([&] { return w.engine().scene_name() == "GamePlay"; }), 0.0);
    EXPECT_EQ(w.engine().master_volume(), 0.0f);
}

// Instance must follow the scene's lifetime: empty once the menu is gone, then pointing to the new
// scene's panel rather than the destroyed one.
TEST(LevelSelectionLoad, EachNewMenuSceneRegistersItsOwnLevelPanel) {
    MenuWorld w;
    w.start_to_menu();
    w.engine().load_scene("GamePlay");
    w.game.step(1);
    EXPECT_EQ(LevelSelection::Instance.get(), nullptr) << "gone with its scene";
    w.engine().load_scene("GameMenu");
    w.game.step(1);
    ASSERT_NE(LevelSelection::Instance.get(), nullptr);
    EXPECT_EQ(LevelSelection::Instance.get(), &w.levels());
}

}  // namespace
}  // namespace nq
