// The ads system: the service advanced by the frame's real clock, full-screen ads taking the
// presses and the back key before the game's UI, and the service's lines in the engine's trace.
#include "platform/ads_service/ads_system.h"

#include "platform/store/pref_store.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nq {
namespace {

constexpr float dt = 1.0f / 60.0f;

// The whole chain runs here: input is pushed into the engine, a frame is run, and the ads system
// and then the UI see it. The ads system is added first and attached to the UI, so that a
// full-screen ad can claim a press before the button beneath gets it.
struct AdsSystemFixture : ::testing::Test {
    Engine engine;
    AdsSystem ads{engine};
    UiSystem ui;
    std::vector<std::string> trace;
    int presses = 0;

    void SetUp() override {
        engine.set_trace([this](const std::string& line) { trace.push_back(line); });
        engine.add_system(&ads);
        ads.attach(ui);
        engine.add_system(&ui);
        auto& canvas = engine.create("canvas");
        canvas.add<Canvas>();
        auto& button = engine.create("button", &canvas);
        auto& w = button.add<Widget>();
        w.size = {200, 100};  // in the middle of the screen
        button.add<Button>().on_press = [this] { ++presses; };
        ads.service().start([] {});
    }
    // Adding 0.5 rounds to the nearest frame count, so 0.6 s gives 36 frames even if the product
    // falls just below 36.
    void step(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) engine.frame(dt);
    }
    void tap(glm::vec2 p) {
        engine.input().push_pointer({0, PointerPhase::down, p});
        engine.input().push_pointer({0, PointerPhase::up, p});
        engine.frame(dt);
    }
    // The release is pushed after the frame and is not seen until the next one. That leaves
    // back_taken() to be read for the frame in which the key went down.
    void back() {
        engine.input().push_key({Key::escape, true});
        engine.frame(dt);
        engine.input().push_key({Key::escape, false});
    }
    std::shared_ptr<InterstitialAd> shown_interstitial() {
        auto ad = ads.service().create_interstitial("unit-i");
        ad->load(AdRequest{});
        step(0.6);  // loads finish on the frame's real clock
        // EXPECT and not ASSERT, since a fatal assertion needs a function returning void.
        EXPECT_TRUE(ad->is_loaded());
        ad->show();
        return ad;
    }
};

TEST_F(AdsSystemFixture, FullScreenAdTakesEveryPressAndTheBackKeyClosesIt) {
    const glm::vec2 centre = ui_reference_size * 0.5f;
    tap(centre);
    EXPECT_EQ(presses, 1);
    back();
    EXPECT_FALSE(ads.back_taken()) << "nothing to close: the back key is the game's";

    // From here on the button answers to the back key as well, so the same key can show both
    // outcomes: it presses the button with no ad up, and leaves it alone when an ad takes it.
    engine.find("button")->get<Button>()->keys = {Key::escape};
    back();
    EXPECT_EQ(presses, 2) << "the back key presses a button that answers to it";

    auto ad = shown_interstitial();
    tap(centre);
    EXPECT_EQ(presses, 2) << "the button lies under the ad";
    step(0.5);  // its close control takes the back key from half a second on
    back();
    EXPECT_TRUE(ads.back_taken());
    EXPECT_EQ(presses, 2) << "the back key that closed the ad pressed nothing beneath";
    EXPECT_FALSE(ads.service().overlay_shown());
    tap(centre);
    EXPECT_EQ(presses, 3);
}

TEST_F(AdsSystemFixture, TraceLinesCarryTheGameClockAndOneCategory) {
    trace.clear();
    auto ad = shown_interstitial();
    ASSERT_GE(trace.size(), 4u);
    EXPECT_EQ(trace[0], "0.00 ads interstitial create unit=unit-i");
    EXPECT_EQ(trace[1], "0.00 ads interstitial load unit=unit-i");
    // The first frame ends at 1/60 s, written as 0.02. The start was requested in SetUp, yet its
    // line follows the create and load lines, because completion waits for a frame.
    EXPECT_EQ(trace[2], "0.02 ads started") << "delivered by the first frame";
    EXPECT_EQ(trace[3], "0.50 ads interstitial loaded unit=unit-i");
}

TEST(AdsSystemLookup, GameCodeReachesTheEnginesServiceOrAStandInThatNeverLoads) {
    Engine with;
    AdsSystem system(with);
    with.add_system(&system);
    EXPECT_EQ(&ads_service(with), &system.service());

    Engine without;
    without.log().start_capture();
    // An engine without the ads system still yields a service, the same one on every call, so game
    // code can use the result without a check.
    AdsService& stand_in = ads_service(without);
    EXPECT_NE(&stand_in, &system.service());
    EXPECT_EQ(&ads_service(without), &stand_in);
    auto ad = stand_in.create_interstitial("unit");
    ad->load(AdRequest{});
    // 120 frames are 2 s, four times the usual load time, so the ad is not merely late.
    for (int i = 0; i < 120; ++i) without.frame(dt);
    EXPECT_FALSE(ad->is_loaded());
}

}  // namespace
}  // namespace nq
