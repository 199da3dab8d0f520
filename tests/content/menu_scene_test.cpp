// The "GameMenu" scene as built: every reference its behaviours need is filled, every button
// names its operation and is big enough for a finger, the run-long objects are there once, and
// the daily reward pays through the coin panel once a day.
#include "ads/coin_reward.h"
#include "ads/time_management.h"
#include "menu/game_type.h"
#include "menu/menu_world.h"
#include "menu/mode_handeling.h"
#include "menu/setting_panel.h"
#include "menu/sounds_manager.h"
#include "menu/url_manager.h"
#include "platform/ads_service/ad_layout.h"
#include "platform/rewards/daily_rewards.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <utility>

namespace nq {
namespace {

using test::MenuWorld;

using Field = std::pair<ObjectHandle, const char*>;
using Fields = std::initializer_list<Field>;

// The check is non-fatal, so one run reports every empty reference with its field name instead of
// stopping at the first.
void expect_filled(const ObjectHandle& h, const char* field) { EXPECT_TRUE(h.alive()) << field << " is empty"; }

TEST(MenuScene, EveryReferenceTheMenuBehavioursNeedIsFilled) {
    MenuWorld w;
    w.start();
    const MainMenuManager& mm = w.menu();
    // The fields are listed by hand and paired with their names, because a handle alone could not
    // say which field was empty. A reference newly added to the manager is only covered once it is
    // added here too.
    for (const auto& [h, name] : Fields{{mm.Enviroment, "Enviroment"},
                                        {mm.Enviroment02, "Enviroment02"},
                                        {mm.SoundOn, "SoundOn"},
                                        {mm.SoundOff, "SoundOff"},
                                        {mm.LoadingPannel, "LoadingPannel"},
                                        {mm.MainMenuPannel, "MainMenuPannel"},
                                        {mm.ExitPannel, "ExitPannel"},
                                        {mm.LevelSelectionPanel, "LevelSelectionPanel"},
                                        {mm.PlaneSelectionPanel, "PlaneSelectionPanel"},
                                        {mm.ModeSelectionPannel, "ModeSelectionPannel"},
                                        {mm.DailyRewardPanel, "DailyRewardPanel"},
                                        {mm.DailyRewardPanel02, "DailyRewardPanel02"},
                                        {mm.SettingPanel, "SettingPanel"},
                                        {mm.mainmenuCamera, "mainmenuCamera"},
                                        {mm.planeSelectionCamera, "planeSelectionCamera"}})
        expect_filled(h, name);
    EXPECT_TRUE(mm.click.alive() && mm.SoundSlider.alive());
    EXPECT_NE(mm.mainmenuCamera->get<Camera>(), nullptr);
    EXPECT_NE(mm.planeSelectionCamera->get<Camera>(), nullptr);

    const PlaneSelection& h = w.hangar();
    for (const auto& [o, name] : Fields{{h.nextBtn, "nextBtn"},
                                        {h.backBtn, "backBtn"},
                                        {h.selectBtn, "selectBtn"},
                                        {h.buyPlaneBtn, "buyPlaneBtn"},
                                        {h.priceBar, "priceBar"},
                                        {h.priceBarText, "priceBarText"},
                                        {h.ModePannel, "ModePannel"},
                                        {h.PlanePannel, "PlanePannel"},
                                        {h.lessCash, "lessCash"}})
        expect_filled(o, name);
    // Planes and prices must match one to one, while plane_data may hold more entries than there
    // are planes but never fewer.
    EXPECT_EQ(h.Planes.size(), h.plane_price.size());
    EXPECT_LE(h.Planes.size(), h.plane_data.size());
    // The alive() test comes first, so the short circuit keeps an empty handle from being followed
    // to its renderer.
    for (const ObjectHandle& p : h.Planes) EXPECT_TRUE(p.alive() && p->get_in_children<MeshRenderer>());
    // This one is fatal because an empty list would let the loop below pass without checking a
    // single label.
    ASSERT_FALSE(h.TotalCashText.empty());
    for (const ObjectHandle& t : h.TotalCashText) EXPECT_TRUE(t.alive() && t->get<TextLabel>());
    EXPECT_NE(h.priceBarText->get<TextLabel>(), nullptr);
    EXPECT_TRUE(h.clickSound.alive());

    const LevelSelection& l = w.levels();
    // The button list has to be as long as the highest level count of the saved state, and the
    // lock list as long as the button list, since the loop below uses one index for both.
    EXPECT_EQ(l.LevelBtns.size(), static_cast<std::size_t>(saved::most_levels()));
    EXPECT_EQ(l.LevelLockBtns.size(), l.LevelBtns.size());
    for (std::size_t i = 0; i < l.LevelBtns.size(); ++i) {
        expect_filled(l.LevelBtns[i], "LevelBtns[i]");
        expect_filled(l.LevelLockBtns[i], "LevelLockBtns[i]");
    }
    expect_filled(l.LoadingPannel, "LevelSelection.LoadingPannel");
    expect_filled(l.ModePannel, "LevelSelection.ModePannel");
    EXPECT_TRUE(l.ClickSound.alive());

    const ModeHandeling& m = w.the<ModeHandeling>();
    expect_filled(m.LevelSelectPannel, "LevelSelectPannel");
    expect_filled(m.ModeSelectPannel, "ModeSelectPannel");
    const GameType& g = w.the<GameType>();
    expect_filled(g.gametyep, "gametyep");
    expect_filled(g.levelSelectiom, "levelSelectiom");
    expect_filled(g.modeSelectioon, "modeSelectioon");
    const SettingPanel& q = w.the<SettingPanel>();
    expect_filled(q.btn1, "btn1");
    expect_filled(q.btn2, "btn2");
    expect_filled(q.btn3, "btn3");

    const CoinReward& coins = w.the<CoinReward>();
    expect_filled(coins.totalCash, "totalCash");
    expect_filled(coins.videoPopUp, "videoPopUp");
    const DailyRewards& daily = w.the<DailyRewards>();
    // Being filled is not enough here: the reward behaviour and the main menu must hold the very
    // same panel objects, or one would open a panel the other knows nothing about.
    EXPECT_EQ(daily.panel, mm.DailyRewardPanel);
    EXPECT_EQ(daily.panel02, mm.DailyRewardPanel02);
    EXPECT_EQ(daily.tiles.size(), 7u);
    // This only asks whether a payment callback is set. That it pays the right sum is checked by
    // the daily prize test further down.
    EXPECT_TRUE(static_cast<bool>(daily.credit));
}

// A count of one catches both ways this can go wrong: zero if an object was lost with a scene, two
// if the second visit to the menu built another. Each load is followed by one step, so that a
// frame has run before the next load or the counting.
TEST(MenuScene, RunLongObjectsAreThereOnceAndSurviveTheFlight) {
    MenuWorld w;
    w.start_to_menu();
    w.engine().load_scene("GamePlay");
    w.game.step(1);
    w.engine().load_scene("GameMenu");
    w.game.step(1);
    EXPECT_EQ(w.engine().find_all<SoundsManager>().size(), 1u);
    EXPECT_EQ(w.engine().find_all<URLManager>().size(), 1u);
    EXPECT_EQ(w.engine().find_all<AdsManager>().size(), 1u);
    EXPECT_EQ(w.engine().find_all<TimeManagement>().size(), 1u);
    // The static handles are checked apart from the counts, because a single surviving object does
    // not prove that the handle still points at it.
    EXPECT_TRUE(SoundsManager::Instance.alive() && URLManager::Instance.alive() && AdsManager::instance.alive() &&
                TimeManagement::instance.alive());
}

TEST(MenuScene, EveryButtonNamesItsOperationAndIsBigEnoughForAFinger) {
    MenuWorld w;
    w.start();
    for (const Button* b : w.engine().find_all<Button>()) {
        const std::string& name = b->object().name();
        EXPECT_FALSE(b->operation.empty()) << name;
        const Widget* widget = b->object().get<Widget>();
        // Fatal, since the widget is followed on the next lines.
        ASSERT_NE(widget, nullptr) << name;
        // Stretched widgets skip the size check only; their operation name has already been
        // checked above.
        if (widget->stretch) continue;
        // Both sides are tested on their own, so a wide but flat button of 200 by 40 fails, while
        // one of exactly 48 by 48 passes.
        EXPECT_GE(widget->size.x, 48.0f) << name;
        EXPECT_GE(widget->size.y, 48.0f) << name;
    }
}

TEST(MenuScene, DailyPrizeClaimedTwiceOnOneDayPaysOnceThroughTheCoinPanel) {
    using namespace std::chrono;
    MenuWorld w;
    // The balance is written before the menu starts, so it is the starting point for the sums
    // below: 200 + 100 = 300 on the first day, then 300 + 150 = 450 on the second.
    saved::write(w.store(), saved::TotalCash, 200);
    w.start_to_menu();
    DailyRewards& daily = w.the<DailyRewards>();
    sys_days today = sys_days(2026y / December / 22d);
    // The date source is replaced by one that reads the local variable by reference. Changing that
    // variable later is therefore enough to turn the day over, and the test does not depend on the
    // real calendar.
    daily.today = [&today] { return today; };
    w.game.step(1);
    EXPECT_TRUE(w.shown("DailyRewardBadge"));
    w.tap("DailyRewardButton");
    w.tap("DailyRewardClaimButton");
    EXPECT_EQ(w.cash(), 300);
    // The store and the label are checked separately, because a payment that reached only the
    // store would leave the old sum on screen.
    EXPECT_EQ(w.text_of("TotalCashText"), "300");
    EXPECT_EQ(w.text_of("DailyRewardMessage"), "Congrates You have got 100 Coins!");
    daily.Claim();  // a second press (the button is greyed out, but the rule holds anyway)
    EXPECT_EQ(w.cash(), 300);
    EXPECT_FALSE(daily.claimButton->interactable);
    EXPECT_TRUE(w.shown("DailyRewardClaimed1"));
    w.tap("DailyRewardCloseButton");
    EXPECT_FALSE(w.shown("DailyRewardBadge"));

    today += days(1);  // the date turns over while the game runs
    w.game.step(1);
    EXPECT_TRUE(w.shown("DailyRewardBadge"));
    w.tap("DailyRewardButton");
    // The congratulation of the day before must have given way to the ready text, although the
    // game was not restarted in between.
    EXPECT_EQ(w.text_of("DailyRewardMessage"), daily.ready_text);
    w.tap("DailyRewardClaimButton");
    EXPECT_EQ(w.cash(), 450);
}

// The loading screen's title, its bar and its tip stay clear of the notice "Ad may appear" and of
// the 50-px banner at the bottom.
TEST(MenuScene, AdNoticeAndBannerCoverNothingOfTheLoadingScreen) {
    MenuWorld w;
    w.start();
    // Gives the first widget's object with that name, or null when there is none.
    const auto object = [&](const char* name) -> SceneObject* {
        for (const Widget* wd : w.engine().find_all<Widget>())
            if (wd->object().name() == name) return &wd->object();
        return nullptr;
    };
    for (const char* name : {"LoadingPannel", "AdMayAppearPanel"}) {
        SceneObject* o = object(name);
        ASSERT_TRUE(o) << name;
        // Every ancestor is shown as well, so that no hidden parent keeps the panel off the
        // screen.
        for (SceneObject* a = o; a; a = a->parent()) a->show();
    }
    // The layout runs after both panels are shown, so the rectangles read below belong to the
    // moment when the two are up together.
    w.game.ui().layout(w.engine());
    const auto overlap = [](const Widget::Rect& a, const Widget::Rect& b) {
        // The comparisons are strict, so boxes that merely touch do not overlap: one ending at y =
        // 50 and one starting at y = 50 give 50 > 50, which is false.
        return a.max.x > b.min.x && a.min.x < b.max.x && a.max.y > b.min.y && a.min.y < b.max.y;
    };
    const AdRect banner = banner_rect(AdSize::banner(), AdPosition::bottom);
    // A banner comes as position and size, the overlap test wants two corners: a position of 670
    // with a size of 50 becomes 670 to 720.
    const Widget::Rect banner_box{banner.pos, banner.pos + banner.size};
    const Widget::Rect notice = widget_rect(*object("AdMayAppearBadge"));
    for (const char* name : {"LoadingTitle", "LoadingSubtitle", "LoadingText", "LoadingTrack", "LoadingTip"}) {
        SceneObject* o = object(name);
        ASSERT_TRUE(o) << name;
        EXPECT_FALSE(overlap(widget_rect(*o), notice)) << "the notice covers " << name;
        EXPECT_FALSE(overlap(widget_rect(*o), banner_box)) << "the banner covers " << name;
    }
}

}  // namespace
}  // namespace nq
