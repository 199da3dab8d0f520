// The level end: the result after its interstitial, the coins and the opened level it stores,
// the video reward, and where each button leads.
#include "levelend/game_end.h"

#include "ads/ads_manager.h"
#include "ads/time_management.h"
#include "levelend/level_end_world.h"
#include "menu/url_manager.h"
#include "platform/ads_service/ads_service.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace nq {
namespace {

using test::LevelEndWorld;
using test::LevelResult;

// Drives the level end through LevelEndWorld: a test stores the player's progress, describes the
// level just played in a LevelResult, enters the scene, advances game time and reads panels,
// labels and store. Timing checks count in steps of this frame length. The result appears only
// after its waits, so a test must run past them before it looks at the total or the opened level.
// A win lives in the static GameManager::LevelCompleted and is used up by the screen that pays it,
// so loading the scene again shows a loss unless the test sets it once more.
constexpr double frame = LevelEndWorld::dt;

// The default LevelResult is a win of level 3 with a score of 300 and ads off; the totals and
// level numbers expected below rest on that.
LevelResult won() { return {}; }
LevelResult lost() {
    LevelResult r;
    r.completed = false;
    return r;
}

// --- the result sequence ---

struct ResultCase {
    const char* what;
    bool completed;
    std::optional<int> stored;  // "TotalCash" before; nullopt: never stored
    int score;
    int total;  // shown and stored afterwards
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of its
// raw bytes.
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.what; }

class GameEndResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(GameEndResult, ShowsTheRightPanelAfterTwoGameSecondsAndStoresTheTotal) {
    const ResultCase& c = GetParam();
    LevelEndWorld w;
    // Without a stored value the key stays absent, and the screen has to count from zero: 0 + 250
    // = 250 for WonWithNothingStored.
    if (c.stored) saved::write(w.store(), saved::TotalCash, *c.stored);
    LevelResult r;
    r.completed = c.completed;
    r.score = c.score;
    w.enter(r);

    EXPECT_TRUE(w.shown("LoadingPanel"));
    // Stops one frame short of 2 s, so that the two single steps below pin the change of panels to
    // one exact frame.
    w.game.run_for(2.0 - frame);
    EXPECT_FALSE(w.result_shown()) << "1 s, the interstitial, then 1 s more";
    EXPECT_TRUE(w.shown("LoadingPanel"));
    // With ads off the interstitial's move-on test passes in the first frame it is asked, one
    // frame after the wait: the result comes in the frame after 2 s, never at 2 s itself.
    w.game.step(1);
    EXPECT_FALSE(w.result_shown()) << "at 2 s the move-on test has not been asked yet";
    w.game.step(1);
    ASSERT_TRUE(w.result_shown());
    EXPECT_FALSE(w.shown("LoadingPanel"));
    EXPECT_EQ(w.shown("levelCompletePanel"), c.completed);
    EXPECT_EQ(w.shown("levelFailPannel"), !c.completed);
    if (c.completed) {
        EXPECT_EQ(w.text_of("T_currentscore"), std::to_string(c.score));
    }
    EXPECT_EQ(w.text_of("TotalCash"), std::to_string(c.total));
    // The default of -1 tells a stored zero from a missing key, which is what
    // LostWithNothingStoredStoresZero is about.
    EXPECT_EQ(w.store().get_int("TotalCash", -1), c.total);
    EXPECT_EQ(w.screen().i_total, c.total);
}

// Only a win adds its score: 1000 + 300 = 1300, while a loss leaves 700 at 700 whatever was
// scored.
INSTANTIATE_TEST_SUITE_P(GameEnd, GameEndResult,
                         ::testing::Values(ResultCase{"Won", true, 1000, 300, 1300},
                                           ResultCase{"WonWithNothingStored", true, std::nullopt, 250, 250},
                                           ResultCase{"LostPaysNothing", false, 700, 300, 700},
                                           ResultCase{"LostWithNothingStoredStoresZero", false, std::nullopt, 300, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(GameEndResultAds, ResultWaitsOnTheInterstitialAndLongerWhenNoneLoads) {
    struct Case {
        double fill;
        double seconds;
        int shows;
    };
    // 1 s, then a loaded ad shows at the first check (1 s) and releases the screen 1 s later,
    // then 1 s: 4 s. None loaded: the manager gives up 3 s after the call: 5 s.
    for (const Case c : {Case{1.0, 4.0, 1}, Case{0.0, 5.0, 0}}) {
        LevelEndWorld w;
        AdsSettings settings;
        settings.fill_rate = c.fill;
        // The fill rate is set before the scene is entered, so that it already holds for the
        // interstitial this level end asks for.
        w.game.ads().service().set_settings(settings);
        LevelResult r = won();
        r.ads_off = false;
        w.enter(r);
        const double waited = w.seconds_until([&] { return w.result_shown(); });
        // The result needs up to two frames beyond the nominal waits, as the test above shows, so
        // the tolerance is a little more than that.
        EXPECT_NEAR(waited, c.seconds, 2.5 * frame) << "fill " << c.fill;
        EXPECT_EQ(w.count("ads interstitial show"), c.shows) << "fill " << c.fill;
        EXPECT_EQ(w.store().get_int("TotalCash"), 300);
    }
}

// --- the unlock rule ---

struct UnlockCase {
    std::string what;
    // The mode and level just won; the fields below give the stored highest level of both modes,
    // so that a raise in the wrong mode shows up too.
    int mode, level;
    int highest_m1, highest_m2;  // before
    int after_m1, after_m2;
};

void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.what; }

// A won level of the mode in play raises that mode's highest completed level, never lowers it, and
// the last level of a mode (or one past it) opens nothing, so the highest stays below the mode's count.
void expect_unlock(const UnlockCase& c) {
    SCOPED_TRACE(c.what);
    LevelEndWorld w;
    saved::write(w.store(), saved::HighestLevelM1, c.highest_m1);
    saved::write(w.store(), saved::HighestLevelM2, c.highest_m2);
    LevelResult r = won();
    r.mode = c.mode;
    r.level = c.level;
    w.enter(r);
    // With ads off the result is up two frames after 2 s, so 2.1 s is just enough.
    w.game.run_for(2.1);
    // Has to hold before the store is read: in the cases that open nothing, unchanged values would
    // also be found if the result had not come yet.
    ASSERT_TRUE(w.shown("levelCompletePanel"));
    EXPECT_EQ(saved::read(w.store(), saved::HighestLevelM1), c.after_m1);
    EXPECT_EQ(saved::read(w.store(), saved::HighestLevelM2), c.after_m2);
}

class GameEndUnlock : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(GameEndUnlock, RaisesOnlyTheModesHighestLevel) { expect_unlock(GetParam()); }

// In Mode1AboveHighest level 3 beats the stored 2, so mode 1 goes to 3 and mode 2 keeps its 4. In
// Mode1BelowHighest level 2 leaves the stored 5 alone.
INSTANTIATE_TEST_SUITE_P(GameEnd, GameEndUnlock,
                         ::testing::Values(UnlockCase{"Mode1AboveHighest", 1, 3, 2, 4, 3, 4},
                                           UnlockCase{"Mode1BelowHighest", 1, 2, 5, 4, 5, 4},
                                           UnlockCase{"Mode1EqualToHighest", 1, 5, 5, 0, 5, 0},
                                           UnlockCase{"Mode2AboveHighest", 2, 3, 6, 2, 6, 3},
                                           UnlockCase{"Mode2BelowHighest", 2, 2, 0, 5, 0, 5},
                                           UnlockCase{"UnknownModeOpensNothing", 3, 4, 1, 1, 1, 1}),
                         [](const auto& info) { return info.param.what; });

// The end of each mode, wherever its level file puts it: the level before the last opens the last,
// and the last, or a level past it, opens nothing.
TEST(GameEndUnlockAtTheEnd, EachModesLastLevelOpensNothingAndTheOneBeforeItOpensTheLast) {
    for (int mode : {1, 2}) {
        const int n = saved::levels_in(mode);
        // The case that starts from a highest level of 3 needs a last level above 3.
        ASSERT_GT(n, 3) << "mode " << mode;
        const std::string m = "mode " + std::to_string(mode) + " ";
        // Puts the pair in the order mode 1, mode 2: for mode 2, on(8, 2) gives {2, 8}.
        auto on = [mode](int highest, int other) {  // highest of the mode in play, the other mode's
            return mode == 1 ? std::pair{highest, other} : std::pair{other, highest};
        };
        struct End {
            std::string what;
            int level, highest, after;
        };
        // With n = 10: winning level 9 from 8 stores 9; level 10 from 9 keeps 9; level 10 from 3
        // keeps 3; level 11 from 9 keeps 9. The stored number is the highest completed level, so 9
        // is what opens level 10.
        for (const End& e : {End{"level before the last", n - 1, n - 2, n - 1}, End{"last level", n, n - 1, n - 1},
                             End{"last level from low", n, 3, 3}, End{"level past the last", n + 1, n - 1, n - 1}}) {
            // The other mode holds 2 both before and after, which proves that it is left alone.
            const auto [before_m1, before_m2] = on(e.highest, 2);
            const auto [after_m1, after_m2] = on(e.after, 2);
            expect_unlock({m + e.what, mode, e.level, before_m1, before_m2, after_m1, after_m2});
        }
    }
}

// --- paying once ---

// --- the stars ---

int gold_stars_shown(LevelEndWorld& w) {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += w.shown("CompleteStar" + std::to_string(i)) ? 1 : 0;
    return n;
}

TEST(GameEndStars, AWinShowsTheStarsItEarnedAndKeepsTheBestForItsLevelAndMode) {
    struct Run {
        float time_left;
        int shown;  // gold stars on the panel
        int best;   // kept afterwards
    };
    // One player's wins of mode 2 level 5 (a 160 s clock), in order.
    const Run runs[] = {{20.0f, 1, 1}, {60.0f, 3, 3}, {30.0f, 2, 3}, {5.0f, 1, 3}};
    LevelEndWorld w;
    LevelResult r;
    r.mode = 2;
    r.level = 5;
    r.clock = 160.0f;
    r.time_left = runs[0].time_left;
    // This sets the mode, level and clock; the loop loads the scene again before the result of
    // this first entry is due.
    w.enter(r);
    for (const Run& run : runs) {
        SCOPED_TRACE(run.time_left);
        // Set on each pass because the previous screen has used up its win; otherwise the next
        // load would show the fail panel.
        GameManager::LevelCompleted = true;
        GameManager::LevelTimeLeft = run.time_left;
        w.engine().load_scene_now(static_cast<int>(saved::SceneId::GameEnd));
        w.game.run_for(3.0);
        ASSERT_TRUE(w.shown("levelCompletePanel"));
        EXPECT_EQ(gold_stars_shown(w), run.shown);
        EXPECT_EQ(w.screen().starsEarned, run.shown);
        EXPECT_EQ(w.store().get_int("BestStarsM2L5", -1), run.best);
    }
    EXPECT_FALSE(w.store().has_key("BestStarsM1L5")) << "mode 1's level 5 is another level";

    // A lost level keeps the best as it is.
    w.engine().load_scene_now(static_cast<int>(saved::SceneId::GameEnd));
    // LevelCompleted was not set again after the last win, so this entry counts as a lost level.
    w.game.run_for(3.0);
    EXPECT_TRUE(w.shown("levelFailPannel"));
    EXPECT_EQ(w.store().get_int("BestStarsM2L5", -1), 3);
}

TEST(GameEndPaysOnce, EachWinPaysOnceHoweverOftenTheLevelEndIsEntered) {
    LevelEndWorld w;
    saved::write(w.store(), saved::TotalCash, 1000);
    w.enter(won());
    // Runs far beyond the 2 s wait, so a payment repeated by the same screen would show in the
    // total.
    w.game.run_for(12.0);
    EXPECT_EQ(w.store().get_int("TotalCash"), 1300) << "a screen pays its level once";

    // The level end again with no level won since: nothing more is paid.
    w.engine().load_scene_now(static_cast<int>(saved::SceneId::GameEnd));
    w.game.run_for(3.0);
    EXPECT_TRUE(w.shown("levelFailPannel"));
    EXPECT_EQ(w.text_of("TotalCash"), "1300");
    EXPECT_EQ(w.store().get_int("TotalCash"), 1300);

    // A new win pays again.
    GameManager::LevelCompleted = true;
    w.engine().load_scene_now(static_cast<int>(saved::SceneId::GameEnd));
    w.game.run_for(3.0);
    EXPECT_TRUE(w.shown("levelCompletePanel"));
    // The second win adds its 300 to the 1300 already stored.
    EXPECT_EQ(w.store().get_int("TotalCash"), 1600);
}

// --- the video reward ---

TEST(GameEndVideo, EachWatchedVideoAddsFiveHundredToTheStoredTotal) {
    LevelEndWorld w;
    saved::write(w.store(), saved::TotalCash, 1000);
    w.enter(won());  // ads off: videos still play and pay
    w.game.run_for(2.1);
    ASSERT_EQ(w.text_of("TotalCash"), "1300");

    // Each video adds 500 to what is stored by then: 1300 + 500 = 1800, then 1800 + 500 = 2300.
    for (int paid : {1800, 2300}) {
        w.tap("CompleteVideoButton");
        EXPECT_GT(w.seconds_until([&] { return w.store().get_int("TotalCash") == paid; }), 0.0)
            << "the video for " << paid << " never paid";
        EXPECT_EQ(w.text_of("TotalCash"), std::to_string(paid));
        EXPECT_EQ(w.screen().i_total, paid);
        w.back();  // closes the finished video
        w.game.run_for(1.0);
    }
    EXPECT_EQ(w.store().get_int("TotalCash"), 2300);
}

TEST(GameEndVideo, RewardRereadsTheStoredTotal) {
    LevelEndWorld w;
    w.enter(lost());
    w.game.run_for(2.1);
    saved::write(w.store(), saved::TotalCash, 40);  // coins credited elsewhere meanwhile
    // The loss stored a total of 0, then 40 arrived behind the screen's back. Adding to the
    // remembered total would give 500; reading the store first gives 40 + 500 = 540.
    w.screen().AddCoin();
    EXPECT_EQ(w.store().get_int("TotalCash"), 540);
    EXPECT_EQ(w.text_of("TotalCash"), "540");
}

// --- leaving ---

TEST(GameEndNextLevel, RaisesTheLevelOnceAndLoadsGamePlayAfterTheWaitsAndTheInterstitial) {
    struct Case {
        bool ads_off;
        double seconds;
        int shows;
    };
    // 2 s; a loaded interstitial shows at the first check (1 s) and lets go 1 s later; 2 s.
    for (const Case c : {Case{true, 4.0, 0}, Case{false, 6.0, 1}}) {
        // Without ads the way out takes 2 + 2 = 4 s; with one it takes 2 + 1 + 1 + 2 = 6 s.
        LevelEndWorld w;
        LevelResult r = won();
        r.ads_off = c.ads_off;
        w.enter(r);
        ASSERT_GT(w.seconds_until([&] { return w.result_shown(); }), 0.0);
        if (!c.ads_off) w.back();  // the result's interstitial is still up
        // Counting starts here, which keeps the interstitial shown before the result out of the
        // expected number.
        w.mark();
        w.tap("CompleteNextButton");
        // The tap itself takes a frame, so the press happened one frame before the current time.
        const double pressed_at = w.engine().time() - frame;
        // The new level is stored at the press, ahead of the waits, not when GamePlay loads.
        EXPECT_EQ(saved::read(w.store(), saved::SelectLevel), 4);
        // Called directly because the panel with the button is hidden by now. A second raise would
        // make the stored level 5.
        w.screen().GoToNextLevel();  // a second press while leaving
        EXPECT_EQ(saved::read(w.store(), saved::SelectLevel), 4) << "a level is never skipped";
        EXPECT_FALSE(w.shown("levelCompletePanel"));
        EXPECT_TRUE(w.shown("LoadingPanel"));

        ASSERT_GT(w.seconds_until([&] { return w.engine().scene_name() == "GamePlay"; }), 0.0);
        EXPECT_NEAR(w.engine().time() - pressed_at, c.seconds, 2.5 * frame) << "ads off " << c.ads_off;
        EXPECT_EQ(w.count("ads interstitial show"), c.shows) << "ads off " << c.ads_off;
        EXPECT_EQ(w.count("scene GamePlay"), 1);
        EXPECT_EQ(saved::read(w.store(), saved::SelectLevel), 4);
    }
}

TEST(GameEndNextLevel, LastLevelOfAModeOffersNoNextLevel) {
    for (int mode : {1, 2}) {
        LevelEndWorld w;
        LevelResult r = won();
        r.mode = mode;
        r.level = GameEnd::last_level(mode);
        w.enter(r);
        w.game.run_for(2.1);
        ASSERT_TRUE(w.shown("levelCompletePanel"));
        EXPECT_FALSE(w.shown("CompleteNextButton"));
        EXPECT_TRUE(w.shown("CompleteReplayButton"));
        EXPECT_TRUE(w.shown("CompleteMenuButton"));
        // One more frame before measuring, so that the rectangles are those of the row without its
        // hidden button.
        w.game.step(1);
        // The buttons left close up, centred on the card.
        const Widget::Rect row = widget_rect(*w.named("CompleteButtons"));
        // Gap from the row's left edge to its first button, compared below with the gap after its
        // last one; space still held for the missing button would make them differ.
        const float left = widget_rect(*w.named("CompleteReplayButton")).min.x - row.min.x;
        const float right = row.max.x - widget_rect(*w.named("CompleteRateButton")).max.x;
        EXPECT_NEAR(left, right, 1.0f);

        w.screen().GoToNextLevel();  // the operation itself, as the autopilot could call it
        // Leaving for the next level takes 4 s with ads off, so after 8 s a departure that had
        // been started would have changed the scene.
        w.game.run_for(8.0);
        EXPECT_EQ(saved::read(w.store(), saved::SelectLevel), GameEnd::last_level(mode));
        EXPECT_EQ(w.engine().scene_name(), "GameEnd");
    }
    LevelEndWorld w;
    LevelResult r = won();
    // The counterpart: one level earlier the button is there, so its absence above is due to the
    // last level.
    r.level = GameEnd::last_level(r.mode) - 1;
    w.enter(r);
    w.game.run_for(2.1);
    EXPECT_TRUE(w.shown("CompleteNextButton")) << "level 9 leads on to level 10";
}

TEST(GameEndLeave, ReplayAndMenuLoadAtOnceWithoutAnAd) {
    struct Case {
        bool completed;
        const char* button;
        const char* scene;
    };
    for (const Case c : {Case{true, "CompleteReplayButton", "GamePlay"}, Case{true, "CompleteMenuButton", "GameMenu"},
                         Case{false, "FailReplayButton", "GamePlay"}, Case{false, "FailMenuButton", "GameMenu"}}) {
        LevelEndWorld w;
        LevelResult r = c.completed ? won() : lost();
        // Ads are on here, so that a count of zero after the press means these buttons ask for
        // none, not that ads were disabled.
        r.ads_off = false;
        w.enter(r);
        ASSERT_GT(w.seconds_until([&] { return w.result_shown(); }), 0.0);
        // Closes the interstitial that came before the result, which would otherwise still be up
        // when the button is tapped.
        w.back();
        w.mark();
        w.tap(c.button);
        // Checked straight after the tap, with no time run in between: these two ways out have no
        // wait. The level stays at 3, since only the next-level button raises it.
        EXPECT_EQ(w.engine().scene_name(), c.scene) << c.button;
        EXPECT_EQ(w.count("ads interstitial show"), 0) << c.button;
        EXPECT_EQ(saved::read(w.store(), saved::SelectLevel), 3) << c.button;
    }
}

TEST(GameEndRate, OpensTheStorePageAndDoesNothingWithoutTheLinkManager) {
    LevelEndWorld w;
    w.enter(lost());
    w.game.run_for(2.1);
    w.tap("FailRateButton");
    // The headless app records the addresses it is asked to open, so the press can be checked
    // without a browser.
    ASSERT_EQ(w.game.headless_app().opened_urls.size(), 1u);
    EXPECT_NE(w.game.headless_app().opened_urls[0].find("/store/apps/details?id=com.newquendral.airport"),
              std::string::npos);

    URLManager::Instance->object().destroy();
    w.game.step(1);
    w.tap("FailRateButton");
    // The count staying at 1 shows that the second press opened nothing, and the scene check below
    // that the screen carried on.
    EXPECT_EQ(w.game.headless_app().opened_urls.size(), 1u);
    EXPECT_EQ(w.engine().scene_name(), "GameEnd");
}

// --- the scene ---

TEST(GameEndScene, EveryButtonIsBoundLargeEnoughAndOnScreen) {
    for (bool completed : {true, false}) {
        LevelEndWorld w;
        w.enter(completed ? won() : lost());
        w.game.run_for(2.1);
        w.game.step(1);
        GameEnd& s = w.screen();
        EXPECT_TRUE(s.levelCompletePanel.alive() && s.levelFailPannel.alive() && s.LoadingPanel.alive());
        EXPECT_TRUE(s.TotalCash.alive() && s.TotalCash->get<TextLabel>());
        EXPECT_TRUE(s.T_currentscore.alive() && s.nextLevelButton.alive());

        std::vector<std::string> operations;
        std::vector<Widget::Rect> rects;
        for (Button* b : w.engine().find_all<Button>()) {
            // Both panels have their own buttons; only those of the panel on show are measured and
            // listed.
            if (!b->object().shown()) continue;
            const std::string& name = b->object().name();
            operations.push_back(b->operation);
            const Widget::Rect r = widget_rect(b->object());
            EXPECT_GE(r.extent().x, 48.0f) << name;
            EXPECT_GE(r.extent().y, 48.0f) << name;
            // The limit of 670 rather than 720 keeps the lowest 50 pixels free for the banner.
            EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= 1280 && r.max.y <= 670) << name << " off screen "
                                                                                           << "or under the banner";
            EXPECT_EQ(w.game.ui().hit(r.centre()), b) << name << " is covered";
            // Compares with the buttons gathered so far, so each pair is tested once. The strict
            // comparisons let two buttons share an edge.
            for (const Widget::Rect& o : rects)
                EXPECT_FALSE(r.min.x < o.max.x && o.min.x < r.max.x && r.min.y < o.max.y && o.min.y < r.max.y)
                    << name << " overlaps another button";
            rects.push_back(r);
        }
        // Both lists are sorted because the order in which find_all returns the buttons does not
        // matter here.
        std::sort(operations.begin(), operations.end());
        // These strings must match the operation names bound in the scene letter for letter,
        // PlayAgianLevel included. Comparing whole lists also catches a doubled or extra button:
        // four are expected after a loss, five after a win.
        std::vector<std::string> expected{"GotoMenu", "PlayAgianLevel", "RateGame", "ShowVideoAd"};
        if (completed) expected.push_back("GoToNextLevel");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(operations, expected) << (completed ? "success" : "failure");
    }
}

TEST(GameEndScene, RunStartedHerePlacesTheRunLongManagersOnce) {
    LevelEndWorld w;
    w.enter(lost());
    // No other scene ran before this one, so the level end itself has to bring the three managers
    // into being.
    EXPECT_TRUE(AdsManager::instance.alive());
    EXPECT_TRUE(URLManager::Instance.alive());
    EXPECT_TRUE(TimeManagement::instance.alive());
    w.game.run_for(2.1);
    // The managers outlive a scene change, so a second entry must find the existing ones; the
    // counts of one below would become two if it placed its own again.
    w.engine().load_scene_now(static_cast<int>(saved::SceneId::GameEnd));
    w.game.run_for(2.1);
    EXPECT_EQ(w.engine().find_all<AdsManager>().size(), 1u);
    EXPECT_EQ(w.engine().find_all<URLManager>().size(), 1u);
    EXPECT_EQ(w.engine().find_all<TimeManagement>().size(), 1u);
    EXPECT_TRUE(w.shown("levelFailPannel"));
}

}  // namespace
}  // namespace nq
