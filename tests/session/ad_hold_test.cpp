// A level loaded behind a full-screen ad waits for it: its clock and its goal typing stand still
// until the ad has closed, and then run from where they were.
#include "session/gameplay_session.h"

#include "platform/ads_service/interstitial_ad.h"

namespace nq::test {
namespace {

struct AdHoldTest : GameplaySession {
    std::shared_ptr<InterstitialAd> ad;
    // An interstitial on screen, as the level button leaves it when it loads the level.
    void show_ad() {
        app.ads().service().start([] {});
        ad = app.ads().service().create_interstitial("gameplay-test");
        ad->load(AdRequest{});
        app.run_for(1.0);
        ASSERT_TRUE(ad->is_loaded());
        ad->show();
        frames(1);
        ASSERT_TRUE(app.ads().service().overlay_shown());
    }
    void close_ad() {
        frames(30);  // the close control takes the back key half a second after the ad opens
        engine().input().push_key({Key::escape, true});
        frames(1);
        engine().input().push_key({Key::escape, false});
        frames(1);
        ASSERT_FALSE(app.ads().service().overlay_shown());
    }
};

TEST_F(AdHoldTest, LevelClockAndGoalWaitWhileTheAdCoversThem) {
    show_ad();
    start({2, 1});
    const std::string typed = text(gm().t_instructionText);
    app.run_for(5.0);  // real time: the ad is up
    EXPECT_EQ(text(gm().t_timeText), "02:40") << "no clock time spent behind the ad";
    EXPECT_EQ(text(gm().t_instructionText), typed) << "the goal waits to be typed";
    EXPECT_FALSE(shown(pui().PausePannel)) << "held, not paused";
    close_ad();
    seconds(2.0);
    EXPECT_EQ(text(gm().t_timeText), "02:37") << "two seconds later";
    EXPECT_EQ(engine().time_scale(), 1.0f);
}

TEST_F(AdHoldTest, APlayersPauseOutlastsTheAd) {
    start({1, 2});
    confirm_goal();
    pui().PauseGame();
    frames(1);
    show_ad();
    close_ad();
    EXPECT_EQ(engine().time_scale(), 0.0f) << "the pause is the player's to end";
    pui().ResumeGame();
    EXPECT_EQ(engine().time_scale(), 1.0f);
}

}  // namespace
}  // namespace nq::test
