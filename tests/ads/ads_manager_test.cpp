// The ads manager: the interstitial flow screens wait on, consent in every request, banner slots,
// the ads-off switch, and one manager for the whole run.
#include "ads/ads_manager.h"

#include "ads/ads_world.h"
#include "platform/store/temp_folder.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

using test::AdsWorld;

// The handle is tested before it is followed, so a panel that is gone counts as not shown.
bool notice_shown(AdsManager& m) { return m.AdMayAppearPanel.alive() && m.AdMayAppearPanel->shown(); }

TEST(AdsManagerInterstitial, AdsOffMovesOnAtOnceShowingNothing) {
    AdsWorld w;
    // Stored before the scene starts, so the manager finds ads switched off from the beginning.
    saved::write(w.store(), saved::AdsStatus, 1);
    w.game.start("GameMenu");
    w.run(1.0);  // an interstitial is loaded and ready
    w.mark();
    w.manager().ShowInterstitial();
    EXPECT_TRUE(w.manager().MoveOnAfterAd());
    EXPECT_FALSE(notice_shown(w.manager()));
    // Runs past the three seconds a flow without an ad takes, so a late show would be caught as
    // well.
    w.run(4.0);
    EXPECT_EQ(w.count("ads interstitial show"), 0);
    EXPECT_FALSE(w.overlay_up());
}

TEST(AdsManagerInterstitial, NoFillMovesOnThreeSecondsAfterTheCallAfterThreeFreshRequests) {
    AdsWorld w;
    // Set before the start, so that even the first request, made with the menu, finds no ad.
    w.ads().set_settings(test::no_fill());
    w.game.start("GameMenu");
    w.run(1.0);
    w.mark();
    w.manager().ShowInterstitial();
    EXPECT_FALSE(w.manager().MoveOnAfterAd()) << "a flow leaves no stale flag for the caller";
    EXPECT_TRUE(notice_shown(w.manager()));
    const double waited = w.seconds_until([&] { return w.manager().MoveOnAfterAd(); });
    // Time moves in steps of dt, so the moment can be met only to within a step; the half step
    // more absorbs rounding.
    EXPECT_NEAR(waited, 3.0, 1.5 * AdsWorld::dt);
    EXPECT_EQ(w.count("ads interstitial create"), 3);
    EXPECT_EQ(w.count("ads interstitial load unit="), 3);
    EXPECT_EQ(w.count("ads interstitial show"), 0);
    EXPECT_FALSE(notice_shown(w.manager()));
}

// Traces the timing with an ad ready: the notice runs for about one second, the ad comes up, and
// the screens are released about one second after that. Both waits must run on real time, as the
// scaled clock stands still throughout.
TEST(AdsManagerInterstitial, LoadedAdIsShownAndScreensMoveOnOneSecondLaterEvenWhilePaused) {
    AdsWorld w;
    w.game.start("GameMenu");
    w.run(1.0);
    w.engine().set_time_scale(0.0f);  // the game is paused: only real time passes
    const double paused_at = w.engine().time();
    w.mark();
    w.manager().ShowInterstitial();
    const double to_show = w.seconds_until([&] { return w.overlay_up(); });
    EXPECT_NEAR(to_show, 1.0, 1.5 * AdsWorld::dt);
    EXPECT_EQ(w.count("ads interstitial show unit=nq-test-interstitial"), 1);
    EXPECT_FALSE(w.manager().MoveOnAfterAd());
    const double to_move_on = w.seconds_until([&] { return w.manager().MoveOnAfterAd(); });
    EXPECT_NEAR(to_move_on, 1.0, 1.5 * AdsWorld::dt);
    // Exact equality is meant here: at time scale 0 the game clock must not have moved at all,
    // which shows that the waits above did not use it.
    EXPECT_EQ(w.engine().time(), paused_at);
    EXPECT_EQ(w.count("ads interstitial load unit="), 1) << "a fresh interstitial loads for next time";
    EXPECT_TRUE(w.overlay_up()) << "the ad stays up until the player closes it";
}

TEST(AdsManagerInterstitial, NoticeCoversTheMenuWhileTheFlowRuns) {
    AdsWorld w;
    w.game.start("GameMenu");
    w.run(0.1);
    // Measured before the notice appears, and used for both taps. The second tap opening the
    // pop-up shows that the first was blocked, not badly aimed.
    const glm::vec2 plus = widget_rect(*w.engine().find("AddCoinsButton")).centre();
    w.manager().ShowInterstitial();
    w.tap(plus);
    EXPECT_EQ(w.engine().find("VideoPopUp"), nullptr) << "the notice lies over the menu and takes the tap";
    EXPECT_EQ(w.game.ui().draw_order().back()->object().name(), "AdMayAppearText");
    w.seconds_until([&] { return w.manager().MoveOnAfterAd(); });
    // The release does not close the ad, so it has to be dismissed before the menu can take a tap
    // again.
    w.back();  // closes the interstitial
    w.tap(plus);
    EXPECT_NE(w.engine().find("VideoPopUp"), nullptr);
}

TEST(AdsManagerInterstitial, FlowRunsOnAcrossASceneLoad) {
    AdsWorld w;
    w.ads().set_settings(test::no_fill());
    w.game.start("GameMenu");
    w.manager().ShowInterstitial();
    w.load("GamePlay");
    // The count starts after the load, so only a lower bound is checked: the scene change must not
    // cut the three-second flow short.
    EXPECT_GT(w.seconds_until([&] { return w.manager().MoveOnAfterAd(); }), 2.5);
    // Asked again after the poll that already saw true: reading the flag does not clear it.
    EXPECT_TRUE(w.manager().MoveOnAfterAd());
}

// One stored consent value and the exact option text expected after the unit name in each ad
// request.
struct ConsentCase {
    const char* stored;   // nullptr: no "Gdpr" key
    const char* options;  // what every request carries
};

class AdsManagerConsent : public ::testing::TestWithParam<ConsentCase> {};

TEST_P(AdsManagerConsent, EveryRequestCarriesTheStoredChoice) {
    const ConsentCase& c = GetParam();
    AdsWorld w;
    if (c.stored) saved::write(w.store(), saved::Gdpr, c.stored);
    w.game.start("GameMenu");
    // With no key stored, the start itself writes "ShowRelevant"; a value already there, even an
    // unknown one, is left as it is.
    EXPECT_EQ(saved::read(w.store(), saved::Gdpr), c.stored ? c.stored : "ShowRelevant");
    w.run(0.1);
    const auto loads = w.lines(" load unit=");
    ASSERT_EQ(loads.size(), 4u) << "two banners, the interstitial and the rewarded video";
    for (const std::string& line : loads) {
        // Skips to the first space after "unit=" and takes the rest, so "load unit=x npa=1" gives
        // "npa=1". With no space, find returns npos, npos + 1 wraps to 0 and the whole line is
        // compared, which fails the check.
        const std::string options = line.substr(line.find(' ', line.find("unit=")) + 1);
        EXPECT_EQ(options, c.options) << line;
    }
}

// The match is letter for letter: a different case or a trailing space already falls back to
// "npa=1". An absent key is the one other case that gets the personalised options.
INSTANTIATE_TEST_SUITE_P(
    StoredGdpr, AdsManagerConsent,
    ::testing::Values(ConsentCase{nullptr, "birthday=1985-01-01 child_directed=no max_ad_content_rating=MA"},
                      ConsentCase{"ShowRelevant", "birthday=1985-01-01 child_directed=no max_ad_content_rating=MA"},
                      ConsentCase{"showrelevant", "npa=1"}, ConsentCase{"ShowRelevant ", "npa=1"},
                      ConsentCase{"", "npa=1"}, ConsentCase{"NonPersonalised", "npa=1"}));

TEST(AdsManagerBanners, SlotsLoadHiddenAtStartAndOnlyExistingSlotsShow) {
    AdsWorld w;
    // Marked before the start because the banners are requested while the scene starts.
    w.mark();
    w.game.start("GameMenu");
    EXPECT_EQ(w.count("ads banner load unit="), 2);
    EXPECT_EQ(w.count("ads banner hide"), 2);
    w.run(1.0);
    EXPECT_TRUE(w.ads().draw_list().banners.empty()) << "loaded but hidden";

    // Counts begin again from here, so the loads and hides above do not enter the zero expected
    // below. Slots 0 and 1 exist; the calls use numbers on both sides of that range.
    w.mark();
    w.manager().ShowBanner(3);
    w.manager().ShowBanner(2);
    w.manager().ShowBanner(-1);
    w.manager().HideBanner(5);
    w.manager().DestroyBanner(2);
    EXPECT_EQ(w.count("ads banner"), 0);

    w.manager().ShowBanner(0);
    w.run(0.1);
    const auto banners = w.ads().draw_list().banners;
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].rect.size, glm::vec2(320, 50));
    // Screen y grows downward, so a 50-high banner touches the bottom when its top plus 50 equals
    // the screen height.
    EXPECT_EQ(banners[0].rect.pos.y + 50, ad_screen_size.y) << "slot 0 sits at the bottom";

    w.load("GamePlay");
    w.load("GameEnd");
    EXPECT_EQ(w.ads().draw_list().banners.size(), 1u) << "a shown banner stays through the other scenes";
    w.manager().HideBanner(0);
    EXPECT_TRUE(w.ads().draw_list().banners.empty());
}

// Uses a store on disk so that two game runs can share it. The first world lives in its own block
// and is gone before the second opens the same file.
TEST(AdsManagerRemoveAds, BannerGoesSwitchIsOnDiskAtOnceAndHoldsAfterARestart) {
    test::TempFolder folder;
    const auto file = folder / "prefs.db";
    {
        AdsWorld w(test::file_config(file));
        w.game.start("GameMenu");
        w.manager().ShowBanner(0);
        w.run(1.0);
        ASSERT_EQ(w.ads().draw_list().banners.size(), 1u);
        w.mark();
        w.manager().RemoveAds();
        EXPECT_EQ(w.count("ads banner destroy unit=nq-test-banner-menu"), 1);
        EXPECT_EQ(w.manager().AdsStatus, 1);
        {
            // A second, separate store reads the file, so a value held only in the running game's
            // memory would not pass.
            auto reader = PrefStore::open(file, {});
            EXPECT_EQ(reader->get_int("AdsStatus"), 1) << "on disk while the game still runs";
        }
        w.run(1.0);
        EXPECT_TRUE(w.ads().draw_list().banners.empty());
        w.manager().ShowInterstitial();
        EXPECT_TRUE(w.manager().MoveOnAfterAd());
        w.manager().ShowBanner(0);  // a destroyed banner stays gone
        w.run(1.0);
        EXPECT_TRUE(w.ads().draw_list().banners.empty());
    }
    // Nothing is written to the store here: the switch must come from the file the first run left.
    AdsWorld again(test::file_config(file));
    again.game.start("GameMenu");
    again.run(1.0);
    EXPECT_EQ(again.manager().AdsStatus, 1);
    again.manager().ShowInterstitial();
    EXPECT_TRUE(again.manager().MoveOnAfterAd());
    again.run(3.0);
    EXPECT_FALSE(again.overlay_up());
}

// The menu scene brings a manager of its own, so coming back to it makes a second one while the
// first has lived on through the loads.
TEST(AdsManagerLifetime, SecondManagerRemovesItselfWithItsObjectAndTheFirstKeepsWorking) {
    AdsWorld w;
    w.game.start("GameMenu");
    AdsManager* first = &w.manager();
    // Kept from before the loads, to tell the first manager's own panel from a copy with the same
    // name.
    const ObjectHandle first_panel = first->AdMayAppearPanel;
    w.load("GamePlay");
    w.mark();
    w.load("GameMenu");
    EXPECT_EQ(AdsManager::instance.get(), first);
    EXPECT_EQ(w.engine().find_all<AdsManager>().size(), 1u);
    const auto objects = w.engine().objects();
    EXPECT_EQ(
        std::count_if(objects.begin(), objects.end(), [](SceneObject* o) { return o->name() == "AdMayAppearPanel"; }),
        1)
        << "the copy's notice panel went with it";
    EXPECT_EQ(w.count("ads interstitial create"), 0) << "the copy made no ads";
    EXPECT_TRUE(first_panel.alive());

    w.manager().ShowInterstitial();
    EXPECT_TRUE(first_panel->shown());
    // Two seconds is the timing with an ad ready, one to the show and one to the release; three
    // would mean that the first manager had lost its loaded ad.
    EXPECT_NEAR(w.seconds_until([&] { return w.manager().MoveOnAfterAd(); }), 2.0, 1.5 * AdsWorld::dt);
    EXPECT_FALSE(first_panel->shown());
}

TEST(AdsManagerInstance, ManagerMadeOnDemandHasNothingToShowYetAlwaysReleasesScreens) {
    AdsWorld w;
    // Capture starts before the manager is made, since the "No Banner" line is logged while it is
    // being made.
    w.engine().log().start_capture();
    w.game.start("GamePlay");  // a scene without a manager
    ASSERT_FALSE(AdsManager::instance.alive());
    w.mark();
    AdsManager& made = AdsManager::Instance(w.engine());
    EXPECT_EQ(&AdsManager::Instance(w.engine()), &made);
    EXPECT_EQ(made.object().name(), "AdsManager");
    EXPECT_TRUE(made.object().kept_across_loads());
    EXPECT_TRUE(w.engine().log().contains("No Banner"));
    EXPECT_EQ(saved::read(w.store(), saved::Gdpr), "ShowRelevant");

    made.ShowBanner(0);
    made.ShowInterstitial();
    made.ShowRewardedVideoAd();
    EXPECT_FALSE(made.MoveOnAfterAd());
    // The wait is the same three seconds as when no ad can be filled, so a screen waiting on this
    // manager is still released.
    EXPECT_NEAR(w.seconds_until([&] { return made.MoveOnAfterAd(); }), 3.0, 1.5 * AdsWorld::dt);
    EXPECT_EQ(w.count("ads banner"), 0);
    EXPECT_EQ(w.count("ads interstitial"), 0) << "no ad unit: nothing is asked for";
    EXPECT_EQ(w.count("ads rewarded"), 0);
    w.load("GameEnd");
    EXPECT_EQ(AdsManager::instance.get(), &made) << "it lives on through scene loads";
}

TEST(AdsManagerInstance, ManagerMadeOnDemandReadsTheSwitchBeforeItsFirstUse) {
    AdsWorld w;
    saved::write(w.store(), saved::AdsStatus, 1);
    w.game.start("GamePlay");
    AdsManager::Instance(w.engine()).ShowInterstitial();
    // No time is run between the two calls, so the stored switch must have been read by the time
    // ShowInterstitial decides; a manager that read it on a later frame would fail here.
    EXPECT_TRUE(AdsManager::Instance(w.engine()).MoveOnAfterAd());
}

}  // namespace
}  // namespace nq
