// The rewarded video: found within two checks, paid once per video watched to its end, through
// the screen of the active scene only.
#include "ads/ads_manager.h"

#include "ads/ads_world.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

using test::AdsWorld;
using test::FakeLevelEnd;

// Follows a rewarded video from the request to the coins. ShowRewardedVideoAd looks for a loaded
// video about one and two seconds later; once shown, the video reports its reward after its play
// time, and the manager pays through the active scene's screen. In the menu that is the coin
// panel, which writes the stored total, and at the level end it is the registered sink. Run times
// in the tests therefore add the wait for a check to video_seconds. The manager is built by the
// menu, so each test starts there.
constexpr double video_seconds = 5.0;  // the local service's default play time

// Taps the middle of the close box: its corner plus half its size. The tests use it after the play
// time has passed; the early close goes through back() instead.
void close_video(AdsWorld& w) { w.tap(ad_close_rect().pos + ad_close_rect().size * 0.5f); }

TEST(RewardedVideoMenu, TwoVideosWatchedOnTheMenuPayFiveHundredEach) {
    AdsWorld w;
    saved::write(w.store(), saved::TotalCash, 200);
    w.game.start("GameMenu");
    w.run(0.1);
    EXPECT_EQ(w.coin_text(), "200");
    EXPECT_EQ(w.engine().find("VideoPopUp"), nullptr);

    w.tap("AddCoinsButton");
    ASSERT_NE(w.engine().find("VideoPopUp"), nullptr);
    w.mark();
    w.tap("WatchButton");
    // With a video already loaded, the first check one second after the tap shows it; two frames
    // of slack cover the stepping.
    EXPECT_NEAR(w.seconds_until([&] { return w.overlay_up(); }), 1.0, 2 * AdsWorld::dt);
    // The spot is kept so that the same place can be tapped both under the video and after it
    // closes.
    const glm::vec2 watch = widget_rect(*w.engine().find("WatchButton")).centre();
    w.tap(watch);  // under the video: the ad takes it
    w.run(video_seconds);
    EXPECT_EQ(w.coin_text(), "700");
    EXPECT_EQ(saved::read(w.store(), saved::TotalCash), 700);
    EXPECT_EQ(w.count("ads rewarded show"), 1);
    EXPECT_NE(w.engine().find("VideoPopUp"), nullptr) << "the pop-up keeps its state";

    close_video(w);
    EXPECT_FALSE(w.overlay_up());
    w.tap(watch);
    // One second until the check, 0.2 to spare, then the full play time: 700 + 500 = 1200.
    w.run(1.2 + video_seconds);
    EXPECT_EQ(w.coin_text(), "1200");
    EXPECT_EQ(saved::read(w.store(), saved::TotalCash), 1200);

    close_video(w);
    w.tap("CloseButton");
    EXPECT_EQ(w.engine().find("VideoPopUp"), nullptr);
    // Four clicks also prove that the tap made under the video never reached the Watch button.
    EXPECT_EQ(CoinReward::Instance->click->plays(), 4) << "+, Watch, Watch, Close";
}

TEST(RewardedVideoMenu, VideosStillPlayAndPayWithAdsOff) {
    AdsWorld w;
    saved::write(w.store(), saved::AdsStatus, 1);
    w.game.start("GameMenu");
    w.run(1.0);
    CoinReward::Instance->ShowVideoAd();
    w.run(1.1 + video_seconds);
    EXPECT_EQ(saved::read(w.store(), saved::TotalCash), 500);
}

TEST(RewardedVideoFlow, NoVideoAfterTwoChecksGivesUpSilentlyAndTheNextOfferFindsOne) {
    AdsWorld w;
    // Set before the menu starts, so that a request made while it comes up finds no video either.
    w.ads().set_settings(test::no_fill());
    w.game.start("GameMenu");
    w.run(1.0);
    w.mark();
    w.manager().ShowRewardedVideoAd();
    // Six seconds reach well past both checks, so a third request would show up in the count.
    w.run(6.0);
    EXPECT_EQ(w.count("ads rewarded load unit="), 2) << "one request at each check";
    EXPECT_EQ(w.count("ads rewarded show"), 0);
    EXPECT_EQ(saved::read(w.store(), saved::TotalCash), 0);

    w.ads().set_settings(AdsSettings{});
    w.mark();
    w.manager().ShowRewardedVideoAd();
    EXPECT_NEAR(w.seconds_until([&] { return w.overlay_up(); }), 2.0, 2 * AdsWorld::dt)
        << "not ready at the first check, loaded by the second";
}

TEST(RewardedVideoFlow, VideoClosedBeforeItsEndPaysNothingAndRequestsNoNewVideo) {
    AdsWorld w;
    w.game.start("GameMenu");
    w.run(1.0);
    w.manager().ShowRewardedVideoAd();
    w.run(2.0);
    ASSERT_TRUE(w.overlay_up());
    // Marked once the video is up, so the load count below covers just what follows the close.
    w.mark();
    w.back();
    EXPECT_TRUE(w.game.ads().back_taken());
    // Runs beyond the moment the video would have ended, so a late reward would still be caught.
    w.run(video_seconds + 1.0);
    EXPECT_FALSE(w.overlay_up());
    EXPECT_EQ(w.count("ads rewarded closed"), 1);
    EXPECT_EQ(w.count("ads rewarded rewarded"), 0);
    EXPECT_EQ(w.count("ads rewarded load unit="), 0);
    EXPECT_EQ(saved::read(w.store(), saved::TotalCash), 0);
}

TEST(RewardedVideoPayment, OneVideoPaysOnceWhateverTheServiceReports) {
    AdsWorld w;
    w.game.start("GameMenu");
    w.run(1.0);
    // The handlers are called by hand to act as a service that reports rewards twice or out of
    // order.
    RewardedVideoEvents& events = w.manager().rewardBasedVideo->events;
    events.rewarded(AdReward{"coins", 1});  // no video was ever opened
    EXPECT_EQ(saved::read(w.store(), saved::TotalCash), 0);

    w.manager().ShowRewardedVideoAd();
    w.run(1.1 + video_seconds);
    ASSERT_EQ(saved::read(w.store(), saved::TotalCash), 500);
    events.rewarded(AdReward{"coins", 1});  // the same video reported again
    // Opening the same video again must not make it payable a second time.
    events.opened();                        // and opened again
    events.rewarded(AdReward{"coins", 1});
    close_video(w);
    events.rewarded(AdReward{"coins", 1});  // and after it was closed
    EXPECT_EQ(saved::read(w.store(), saved::TotalCash), 500);

    // A new showing earns a new payment, 500 + 500 = 1000, and the extra report after it adds
    // nothing.
    w.manager().ShowRewardedVideoAd();  // the next video pays again
    w.run(1.1 + video_seconds);
    events.rewarded(AdReward{"coins", 1});
    EXPECT_EQ(saved::read(w.store(), saved::TotalCash), 1000);
}

struct SceneCase {
    const char* scene;
    int menu_total;      // the stored total afterwards (the menu's panel writes it)
    int level_end_paid;  // AddCoin calls on the level-end screen
};

class RewardedVideoScenes : public ::testing::TestWithParam<SceneCase> {};

TEST_P(RewardedVideoScenes, PaidThroughTheActiveScreenOnlyInTheMenuAndAtTheLevelEnd) {
    const SceneCase& c = GetParam();
    AdsWorld w;
    w.game.start("GameMenu");
    w.run(1.0);
    // The menu must run first even for the other scenes, because it creates the manager, which
    // then outlives the load.
    if (std::string(c.scene) != "GameMenu") w.load(c.scene);
    w.manager().ShowRewardedVideoAd();
    w.run(1.1 + video_seconds);
    close_video(w);
    w.manager().ShowRewardedVideoAd();  // two on one screen
    w.run(1.1 + video_seconds);
    // The service reports both rewards in every scene, GamePlay included, so a total of 0 there
    // means that the manager paid nobody, not that no video finished.
    EXPECT_EQ(w.count("ads rewarded rewarded"), 2);
    EXPECT_EQ(saved::read(w.store(), saved::TotalCash), c.menu_total);
    EXPECT_EQ(FakeLevelEnd::Instance ? FakeLevelEnd::Instance->paid : 0, c.level_end_paid);
}

INSTANTIATE_TEST_SUITE_P(ActiveScene, RewardedVideoScenes,
                         ::testing::Values(SceneCase{"GameMenu", 1000, 0}, SceneCase{"GamePlay", 0, 0},
                                           SceneCase{"GameEnd", 0, 2}));

TEST(RewardedVideoPayment, ScreenGoneBeforeTheRewardPaysNobody) {
    AdsWorld w;
    w.game.start("GameMenu");
    w.run(1.0);
    w.load("GameEnd");
    ASSERT_TRUE(FakeLevelEnd::Instance.alive());
    FakeLevelEnd* screen = FakeLevelEnd::Instance.get();
    w.manager().ShowRewardedVideoAd();
    w.run(2.0);
    // The video opened about a second ago and is still playing, so its reward arrives when the
    // screen has gone.
    screen->object().destroy();
    w.run(video_seconds);
    EXPECT_EQ(w.count("ads rewarded rewarded"), 1);
    EXPECT_FALSE(FakeLevelEnd::Instance.alive());
    EXPECT_EQ(saved::read(w.store(), saved::TotalCash), 0);

    // The two calls take different paths: here the registered function returns null, and below
    // there is no function to call.
    w.manager().RewardedVideoAdResult(true);  // in GameEnd with no screen: nothing
    set_level_end_reward_sink({});
    w.manager().RewardedVideoAdResult(true);  // nobody registered: nothing
    EXPECT_EQ(saved::read(w.store(), saved::TotalCash), 0);
}

}  // namespace
}  // namespace nq
