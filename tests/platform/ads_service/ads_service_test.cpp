/*
 * Exercises the ad service through the handles the game would hold, on a clock that the tests
 * advance by hand. A load is asked for on a handle, finishes once the clock has moved on by the
 * load time, and reports back through event handlers that run inside update(). Showing and closing
 * change the overlay at once, while their events wait for the next update(), so many tests check
 * the state first and the counters after a step. AdsFixture supplies a service that is already
 * started; tests about fill, start-up or lifetime build their own. The handlers refer to local
 * counters, so no update may follow once those are gone.
 */
#include "platform/ads_service/ads_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace nq {
namespace {

// Half a second is exactly 32 of these frames, so a test can stand on the very frame where a load
// ends, or on the one before it, without any tolerance.
constexpr double frame = 1.0 / 64.0;  // real seconds; exact in binary, so clock sums are exact

// A started service on a stepped real clock, with every trace line kept.
struct AdsFixture : ::testing::Test {
    // The trace is hooked up before start() so that the start-up lines are kept too. The update at
    // time 0 delivers the start's completion, so a test body begins with nothing pending.
    explicit AdsFixture(AdsSettings settings = {}) : ads(settings) {
        ads.set_trace([this](const std::string& line) { trace.push_back(line); });
        ads.start([] {});
        ads.update(now);
    }

    // Takes a point on the clock, not a duration, and stops on the last whole frame that is not
    // past it: from 0, a target of 0.34 ends at 21 frames, 0.328125. A target in the past runs no
    // update at all.
    void step_to(double t) {
        while (now + frame <= t) {
            now += frame;
            ads.update(now);
        }
    }

    AdRequest npa() const {
        AdRequest request;
        request.extras["npa"] = "1";
        return request;
    }

    // Loads and shows the video but does not play it through: the caller steps the clock for as
    // long as it is to be watched. The clock moves on by the half second of loading, so callers
    // read now afterwards for the time of showing. A failed ASSERT here leaves this helper only,
    // and the calling test goes on.
    void watch_rewarded_video() {
        auto video = ads.rewarded_video();
        video->load(npa(), "rewarded-unit");
        step_to(now + 0.5);
        ASSERT_TRUE(video->is_loaded());
        video->show();
    }

    double now = 0.0;
    AdsService ads;
    std::vector<std::string> trace;
};

// The handlers set by count_events hold a reference to this object, so it has to outlive their
// last call. The reason is that of the latest failure; earlier ones are overwritten.
struct EventCounts {
    int loaded = 0, failed = 0, opened = 0, started = 0, rewarded = 0, closed = 0;
    std::string reason;
};

// Assigns the handlers and so replaces any set before. A test that wants one of its own has to set
// it after this call, and then do the counting for that event itself.
void count_events(InterstitialAd& ad, EventCounts& counts) {
    ad.events.loaded = [&counts] { ++counts.loaded; };
    ad.events.failed_to_load = [&counts](const std::string& reason) {
        ++counts.failed;
        counts.reason = reason;
    };
    ad.events.opened = [&counts] { ++counts.opened; };
    ad.events.closed = [&counts] { ++counts.closed; };
}

// A rewarded video has two events more than an interstitial: started, and rewarded with the reward
// as its argument, which is dropped here because only the number of payments is counted.
void count_events(RewardedVideoAd& ad, EventCounts& counts) {
    ad.events.loaded = [&counts] { ++counts.loaded; };
    ad.events.failed_to_load = [&counts](const std::string& reason) {
        ++counts.failed;
        counts.reason = reason;
    };
    ad.events.opened = [&counts] { ++counts.opened; };
    ad.events.started = [&counts] { ++counts.started; };
    ad.events.rewarded = [&counts](const AdReward&) { ++counts.rewarded; };
    ad.events.closed = [&counts] { ++counts.closed; };
}

TEST_F(AdsFixture, InterstitialIsLoadedOnlyAfterLoadTimeAndUntilShown) {
    auto ad = ads.create_interstitial("inter-unit");
    EventCounts events;
    count_events(*ad, events);
    ad->load(npa());

    // One frame short of the half second of loading: the ad must be neither loaded nor announced.
    // The next frame brings both together.
    step_to(0.5 - frame);
    EXPECT_FALSE(ad->is_loaded());
    EXPECT_EQ(events.loaded, 0);

    step_to(0.5);
    EXPECT_TRUE(ad->is_loaded());
    EXPECT_EQ(events.loaded, 1);

    ad->show();
    EXPECT_FALSE(ad->is_loaded()) << "a shown interstitial is used up";
    EXPECT_TRUE(ads.overlay_shown());
    ad->show();  // nothing to show any more: no second overlay, no second opened event
    step_to(1.0);
    EXPECT_EQ(events.opened, 1);
    EXPECT_FALSE(ad->is_loaded());
}

TEST(AdsServiceFill, NoFillGivesFailedEventAndNothingToShow) {
    AdsService ads({.fill_rate = 0.0});
    ads.start([] {});
    auto ad = ads.create_interstitial("inter-unit");
    EventCounts events;
    count_events(*ad, events);
    // No update comes between start() and this load, yet the reason is no_fill and not
    // not_started: calling start() is enough, and its completion need not have been delivered.
    ad->load({});
    ads.update(0.5);
    EXPECT_EQ(events.failed, 1);
    EXPECT_EQ(events.reason, "no_fill");
    EXPECT_EQ(events.loaded, 0);
    EXPECT_FALSE(ad->is_loaded());
    ad->show();
    EXPECT_FALSE(ads.overlay_shown());
}

TEST(AdsServiceFill, FillDecisionsFollowTheSeedAndTheRate) {
    auto fills = [](std::uint64_t seed) {
        // With no load time each update settles the load made just before it, so one pass of the
        // loop gives one fill decision.
        AdsService ads({.fill_rate = 0.5, .load_seconds = 0.0, .seed = seed});
        ads.start([] {});
        auto ad = ads.create_interstitial("inter-unit");
        std::vector<bool> outcome;
        for (int i = 0; i < 200; ++i) {
            ad->load({});
            ads.update(i);
            // is_loaded() must follow the latest load. If an earlier fill stuck, nearly all 200
            // entries would be true and the upper bound below would fail.
            outcome.push_back(ad->is_loaded());
        }
        return outcome;
    };
    const std::vector<bool> first = fills(7);
    EXPECT_EQ(first, fills(7));
    EXPECT_NE(first, fills(8));
    const auto filled = std::count(first.begin(), first.end(), true);
    // At a rate of 0.5 about 100 of 200 loads fill, with a standard deviation of about 7. The
    // bounds lie 40 away on either side, so a sound generator passes with almost any seed, while a
    // rate that is ignored does not.
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

TEST(AdsServiceStart, LoadBeforeStartFails) {
    AdsService ads;
    auto ad = ads.create_interstitial("inter-unit");
    EventCounts events;
    count_events(*ad, events);
    // A load with no start() before it is not dropped silently: the game hears of it through the
    // same failed event as for a missing fill, told apart by the reason.
    ad->load({});
    ads.update(1.0);
    EXPECT_EQ(events.failed, 1);
    EXPECT_EQ(events.reason, "not_started");
}

TEST(AdsServiceStart, CallbackRunsFromUpdateAndSecondStartIsIgnored) {
    AdsService ads;
    int first = 0, second = 0;
    ads.start([&first] { ++first; });
    // The second callback is dropped, not queued behind the first, so code that waits for its own
    // callback from a repeated start() would wait for good.
    ads.start([&second] { ++second; });
    EXPECT_EQ(first, 0) << "completion must wait for update()";
    ads.update(0.0);
    // A further update shows that the completion is used up by its first delivery.
    ads.update(1.0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(ads.started());
}

TEST_F(AdsFixture, EventsAreDeliveredOnlyFromUpdate) {
    ads.set_settings({.load_seconds = 0.0});
    auto ad = ads.create_interstitial("inter-unit");
    EventCounts events;
    count_events(*ad, events);
    ad->load({});
    EXPECT_EQ(events.loaded, 0);
    // The clock has not moved since the load was made. With a load time of 0 the result is ready
    // at once, but it still takes an update to hand it over.
    ads.update(now);
    EXPECT_EQ(events.loaded, 1);

    ad->show();
    EXPECT_EQ(events.opened, 0);
    ads.update(now);
    EXPECT_EQ(events.opened, 1);

    // The fixture's own clock is not moved by this call, so the last update of the test passes an
    // earlier time than this one. The queued closed event has to be delivered even then.
    ads.update(now + 0.5);  // the close control takes taps from here on
    EXPECT_TRUE(ads.handle_press(ad_close_rect().pos + glm::vec2(1.0f)));
    EXPECT_FALSE(ads.overlay_shown()) << "closing takes effect at once";
    EXPECT_EQ(events.closed, 0);
    ads.update(now);
    EXPECT_EQ(events.closed, 1);
}

TEST_F(AdsFixture, HandlerThatReloadsDoesNotRunItsOwnEventAgainInTheSameUpdate) {
    ads.set_settings({.fill_rate = 0.0, .load_seconds = 0.0});
    auto ad = ads.create_interstitial("inter-unit");
    int failures = 0;
    ad->events.failed_to_load = [&](const std::string&) {
        ++failures;
        // Assigning here replaces the function that is still running, and the line after it still
        // uses that function's captures. Delivery therefore has to run a copy; calling the stored
        // function in place would destroy the closure in mid-call.
        ad->events.failed_to_load = [&](const std::string&) { ++failures; };  // replaces itself
        // With no load time and no fill this load is bound to fail as well. Its failure must wait
        // for the next update, or a handler that reloads after every failure would keep a single
        // update() going for ever.
        ad->load({});
    };
    ad->load({});
    ads.update(now);
    EXPECT_EQ(failures, 1);
    ads.update(now);
    EXPECT_EQ(failures, 2);
    ad->events = {};  // the handlers hold the handle itself
}

TEST_F(AdsFixture, ShownInterstitialStaysUpAfterTheGameDropsItsHandle) {
    auto ad = ads.create_interstitial("inter-unit");
    ad->load({});
    step_to(0.5);
    ad->show();
    // Reassigning drops the test's handle to the ad on screen. The service has to keep the shown
    // ad going by itself, and the overlay must not pass to the new ad, which has not been loaded.
    ad = ads.create_interstitial("inter-unit");  // the next one, as the game's flow does
    step_to(1.0);
    ASSERT_TRUE(ads.overlay_shown());
    const AdsDrawList drawn = ads.draw_list();
    ASSERT_TRUE(drawn.overlay);
    EXPECT_EQ(drawn.overlay->kind, AdOverlayKind::interstitial);
    EXPECT_EQ(drawn.overlay->title, "TEST AD");
    ASSERT_TRUE(drawn.overlay->close);
    EXPECT_GE(drawn.overlay->close->size.x, 48.0f);
    EXPECT_GE(drawn.overlay->close->size.y, 48.0f);

    // This is the middle of the 1280 by 720 screen, away from the close control: the press is
    // swallowed and the ad stays. Once the ad is closed, the same point is no longer taken.
    EXPECT_TRUE(ads.handle_press({640.0f, 360.0f})) << "the overlay takes every press";
    EXPECT_TRUE(ads.overlay_shown());
    EXPECT_TRUE(ads.handle_press(drawn.overlay->close->pos + drawn.overlay->close->size * 0.5f));
    EXPECT_FALSE(ads.overlay_shown());
    EXPECT_FALSE(ads.handle_press({640.0f, 360.0f}));
    // Delivers what the close left pending for an ad whose handle was dropped; it is enough that
    // this runs through.
    step_to(1.5);
}

// A tap or the back key meant for the game just as an interstitial opens does not close it: its
// close control comes, and takes them, half a second after the ad is shown.
TEST_F(AdsFixture, InterstitialCloseIgnoresTapsAndBackInItsFirstHalfSecond) {
    auto ad = ads.create_interstitial("inter-unit");
    EventCounts events;
    count_events(*ad, events);
    ad->load({});
    step_to(0.5);
    ad->show();
    // The half second counts from showing, not from loading, so the time of show() is the base for
    // the steps below.
    const double shown_at = now;
    const glm::vec2 close = ad_close_rect().pos + ad_close_rect().size * 0.5f;
    // The steps land at 0, at 0.328125 (0.34 rounded down to a whole frame) and on the last frame
    // before the control appears.
    for (double after : {0.0, 0.34, 0.5 - frame}) {
        SCOPED_TRACE(after);
        step_to(shown_at + after);
        EXPECT_FALSE(ads.draw_list().overlay->close) << "not drawn while it takes no tap";
        EXPECT_TRUE(ads.handle_press(close)) << "the overlay still takes the press";
        EXPECT_TRUE(ads.handle_back());
        EXPECT_TRUE(ads.overlay_shown());
    }
    step_to(shown_at + 0.5);
    ASSERT_TRUE(ads.draw_list().overlay->close);
    EXPECT_TRUE(ads.handle_press(close));
    EXPECT_FALSE(ads.overlay_shown());
    step_to(now + frame);
    EXPECT_EQ(events.closed, 1);
}

TEST_F(AdsFixture, RewardedVideoPaysOnceWhenWatchedToTheEnd) {
    auto video = ads.rewarded_video();
    EXPECT_EQ(video, ads.rewarded_video()) << "one shared object";
    EventCounts events;
    count_events(*video, events);
    watch_rewarded_video();
    const double shown_at = now;

    // The default video lasts 5 s, and this is its last frame before the end. With 1/64 s left the
    // countdown still reads 1, so it is rounded up and does not show 0 while the video plays.
    step_to(shown_at + 5.0 - frame);
    EXPECT_EQ(events.opened, 1);
    EXPECT_EQ(events.started, 1);
    EXPECT_EQ(events.rewarded, 0);
    AdsDrawList drawn = ads.draw_list();
    ASSERT_TRUE(drawn.overlay);
    EXPECT_EQ(drawn.overlay->countdown, 1);
    EXPECT_FALSE(drawn.overlay->close) << "no close control while the video plays";
    EXPECT_TRUE(ads.handle_press(ad_close_rect().pos + glm::vec2(1.0f)));
    EXPECT_TRUE(ads.overlay_shown());

    step_to(shown_at + 5.0);
    EXPECT_EQ(events.rewarded, 1);
    drawn = ads.draw_list();
    EXPECT_FALSE(drawn.overlay->countdown);
    ASSERT_TRUE(drawn.overlay->close);

    step_to(shown_at + 20.0);
    EXPECT_EQ(events.rewarded, 1) << "one reward per video";
    // The press lies exactly on the control's top left corner, which counts as inside.
    EXPECT_TRUE(ads.handle_press(drawn.overlay->close->pos));
    step_to(now + 1.0);
    EXPECT_EQ(events.closed, 1);
    EXPECT_EQ(events.rewarded, 1);
    EXPECT_FALSE(video->is_loaded());
    video->show();
    EXPECT_FALSE(ads.overlay_shown()) << "a watched video cannot be shown again";

    // The same shared object is loaded and shown again with its handlers still in place, so the
    // counter goes on from 1 to 2.
    watch_rewarded_video();
    step_to(now + 5.0);
    EXPECT_EQ(events.rewarded, 2) << "every new video pays again";
}

TEST_F(AdsFixture, RewardedVideoClosedEarlyPaysNothing) {
    auto video = ads.rewarded_video();
    EventCounts events;
    count_events(*video, events);
    watch_rewarded_video();
    step_to(now + 2.0);
    EXPECT_EQ(ads.draw_list().overlay->countdown, 3);
    // The back key closes a playing video although no close control is drawn yet; giving up the
    // reward is the price of leaving early.
    EXPECT_TRUE(ads.handle_back());
    EXPECT_FALSE(ads.overlay_shown());
    // Runs well past the moment when the video would have ended, so a reward still waiting on the
    // clock would show up here.
    step_to(now + 10.0);
    EXPECT_EQ(events.closed, 1);
    EXPECT_EQ(events.rewarded, 0);
    EXPECT_FALSE(ads.handle_back());
}

TEST_F(AdsFixture, NextVideoLoadsWhileTheWatchedOneIsStillOnScreen) {
    auto video = ads.rewarded_video();
    EventCounts events;
    count_events(*video, events);
    // Takes the place of the counting handler set just above, hence the increment of its own.
    video->events.rewarded = [&](const AdReward& reward) {
        ++events.rewarded;
        EXPECT_EQ(reward.type, "coins");
        EXPECT_EQ(reward.amount, 1);
        video->load({}, "rewarded-unit");  // as the game does on every reward
    };
    watch_rewarded_video();
    // The reward comes at 5 s and starts the next load, which needs another 0.5 s: at 5.5 s the
    // new video has just become ready, with the old one still on screen.
    step_to(now + 5.0 + 0.5);
    EXPECT_TRUE(ads.overlay_shown());
    EXPECT_TRUE(video->is_loaded());
    EXPECT_TRUE(ads.handle_back());
    step_to(now + 1.0);
    EXPECT_TRUE(video->is_loaded()) << "closing the old video must not touch the new one";
    EXPECT_EQ(events.loaded, 2);
    // The handlers refer to locals of this test, while the video is shared with the fixture's
    // service, so they are cleared before those locals go.
    video->events = {};
}

// Rectangles are given by their top left corner and size, with y growing downwards.
struct BannerCase {
    AdSize size;
    AdPosition position;
    AdRect expected;
};

// On a 1280 by 720 screen a 320 by 50 banner is centred at x (1280 - 320) / 2 = 480 and sits at
// the bottom at y 720 - 50 = 670. The size is fitted to the screen before it is placed: 2000 by
// 900 becomes 1280 by 720 at the origin, and a negative width becomes 0.
TEST(AdsBannerLayout, EachSizeAndPositionSitsInsideTheScreen) {
    const BannerCase cases[] = {
        {AdSize::banner(), AdPosition::top, {{480, 0}, {320, 50}}},
        {AdSize::banner(), AdPosition::bottom, {{480, 670}, {320, 50}}},
        {AdSize::banner(), AdPosition::top_left, {{0, 0}, {320, 50}}},
        {AdSize::banner(), AdPosition::top_right, {{960, 0}, {320, 50}}},
        {AdSize::banner(), AdPosition::bottom_left, {{0, 670}, {320, 50}}},
        {AdSize::banner(), AdPosition::bottom_right, {{960, 670}, {320, 50}}},
        {AdSize::banner(), AdPosition::centre, {{480, 335}, {320, 50}}},
        {AdSize::large_banner(), AdPosition::bottom, {{480, 620}, {320, 100}}},
        {AdSize::medium_rectangle(), AdPosition::centre, {{490, 235}, {300, 250}}},
        {AdSize::full_banner(), AdPosition::top_right, {{812, 0}, {468, 60}}},
        {AdSize::leaderboard(), AdPosition::bottom, {{276, 630}, {728, 90}}},
        {AdSize::adaptive_full_width(), AdPosition::bottom_right, {{0, 670}, {1280, 50}}},
        {AdSize::custom(2000, 900), AdPosition::bottom_right, {{0, 0}, {1280, 720}}},
        {AdSize::custom(-5, 50), AdPosition::top_left, {{0, 0}, {0, 50}}},
    };
    for (const BannerCase& c : cases) {
        SCOPED_TRACE(c.size.describe() + " " + to_string(c.position));
        const AdRect rect = banner_rect(c.size, c.position);
        EXPECT_EQ(rect.pos, c.expected.pos);
        EXPECT_EQ(rect.size, c.expected.size);
        EXPECT_GE(rect.pos.x, 0.0f);
        EXPECT_GE(rect.pos.y, 0.0f);
        EXPECT_LE(rect.pos.x + rect.size.x, ad_screen_size.x);
        EXPECT_LE(rect.pos.y + rect.size.y, ad_screen_size.y);
    }
}

TEST_F(AdsFixture, BannerIsOnScreenOnlyWhileLoadedAndShown) {
    auto banner = ads.create_banner("banner-unit", AdSize::banner(), AdPosition::bottom);
    int loaded = 0;
    banner->events.loaded = [&loaded] { ++loaded; };
    banner->load(npa());
    banner->hide();
    // The wish to be visible is remembered while the load is running, so the banner comes up by
    // itself once loaded, with no second show().
    banner->show();  // before the load has finished, as the game may do
    EXPECT_TRUE(ads.draw_list().banners.empty());

    step_to(0.5);
    EXPECT_EQ(loaded, 1);
    AdsDrawList drawn = ads.draw_list();
    ASSERT_EQ(drawn.banners.size(), 1u);
    EXPECT_EQ(drawn.banners[0].label, "TEST AD");
    EXPECT_EQ(drawn.banners[0].rect.pos, banner_rect(AdSize::banner(), AdPosition::bottom).pos);
    // The banner covers x 480 to 800 and y 670 to 720, so this point is on it and the next one, at
    // y 100, is not. Unlike a full-screen ad, a banner takes presses only on its own area.
    EXPECT_TRUE(ads.handle_press({640.0f, 700.0f})) << "a press on the banner does not reach the UI below";
    EXPECT_FALSE(ads.handle_press({640.0f, 100.0f}));

    banner->hide();
    EXPECT_TRUE(ads.draw_list().banners.empty());
    EXPECT_FALSE(ads.handle_press({640.0f, 700.0f}));
    banner->show();
    EXPECT_EQ(ads.draw_list().banners.size(), 1u);

    // Destroying is final: neither show() nor a new load brings the banner back. The wait to 2 s
    // is longer than a load takes, so a load that slipped through would be counted.
    banner->destroy();
    banner->show();
    banner->load({});
    step_to(2.0);
    EXPECT_TRUE(ads.draw_list().banners.empty());
    EXPECT_EQ(loaded, 1);
}

TEST(AdsServiceLifetime, AdsOutlivingTheServiceDoNothing) {
    std::shared_ptr<BannerAd> banner;
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardedVideoAd> video;
    {
        AdsService ads;
        ads.start([] {});
        banner = ads.create_banner("b", AdSize::banner(), AdPosition::top);
        interstitial = ads.create_interstitial("i");
        video = ads.rewarded_video();
        // This load is still pending when the service goes, and it must neither finish nor leave
        // the handle pointing at something destroyed.
        interstitial->load({});
    }
    banner->load({});
    banner->show();
    interstitial->show();
    video->load({}, "r");
    video->show();
    EXPECT_FALSE(interstitial->is_loaded());
    EXPECT_FALSE(video->is_loaded());
}

TEST_F(AdsFixture, TraceHasOneLinePerCallAndPerDeliveredEvent) {
    // Drops the lines from the fixture's own start-up, so the expected list begins with the second
    // start().
    trace.clear();
    ads.start([] {});
    AdRequest personal;
    personal.birthday = AdDate{1985, 1, 1};
    personal.child_directed = ChildDirected::no;
    personal.extras["max_ad_content_rating"] = "MA";

    // The line break in the unit name must come out escaped, as it would otherwise split one trace
    // entry into two.
    auto banner = ads.create_banner("ban\nner", AdSize::adaptive_full_width(), AdPosition::bottom);
    banner->load(personal);
    banner->show();
    auto ad = ads.create_interstitial("inter-unit");
    ad->show();
    ad->load(npa());
    step_to(0.5);
    ad->show();
    // Half a second after the show, the earliest moment at which the back key closes the ad. The
    // extra frame after the key is needed to deliver the closed event, and with it the last line.
    step_to(1.0);
    ads.handle_back();
    step_to(1.0 + frame);

    const std::vector<std::string> expected = {
        "ads start ignored=already_started",
        "ads banner create unit=ban\\x0aner size=fullx50 position=bottom",
        "ads banner load unit=ban\\x0aner birthday=1985-01-01 child_directed=no max_ad_content_rating=MA",
        "ads banner show unit=ban\\x0aner",
        "ads interstitial create unit=inter-unit",
        "ads interstitial show unit=inter-unit ignored=not_loaded",
        "ads interstitial load unit=inter-unit npa=1",
        "ads banner loaded unit=ban\\x0aner",
        "ads interstitial loaded unit=inter-unit",
        "ads interstitial show unit=inter-unit",
        "ads interstitial opened unit=inter-unit",
        "ads interstitial closed unit=inter-unit",
    };
    EXPECT_EQ(trace, expected);
}

// Not a number needs a case of its own: comparisons with it are false, so a plain clamp would let
// it through. Here it ends as 0, like the negative load time, while a fill rate of 7.5 is cut to
// 1.
TEST(AdsSettingsRange, OutOfRangeValuesAreClamped) {
    const AdsSettings s =
        AdsSettings{
            .fill_rate = 7.5, .load_seconds = -1.0, .rewarded_seconds = std::numeric_limits<double>::quiet_NaN()}
            .sanitized();
    EXPECT_EQ(s.fill_rate, 1.0);
    EXPECT_EQ(s.load_seconds, 0.0);
    EXPECT_EQ(s.rewarded_seconds, 0.0);
    EXPECT_EQ(AdsSettings{.fill_rate = -3.0}.sanitized().fill_rate, 0.0);
}

}  // namespace
}  // namespace nq
