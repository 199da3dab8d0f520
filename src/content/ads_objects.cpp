/*
 * Builds the objects for ads, links, the bonus clock and the coin panel in code. Each maker
 * creates a root object, adds its behaviour, fills in the fields that behaviour reads and returns
 * the root. The ads and coin makers also build widgets, hand them to the behaviour as handles, and
 * take the given canvas's order as the base for overlays that must lie above it.
 */
#include "content/ads_objects.h"

#include "ads/ads_manager.h"
#include "ads/coin_reward.h"
#include "ads/time_management.h"
#include "menu/url_manager.h"
#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/ui/widget_kit.h"
#include "platform/ui/widgets.h"

#include <string>

namespace nq {

namespace {

constexpr glm::vec4 dim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 panel_blue{0.11f, 0.14f, 0.23f, 0.97f};
constexpr glm::vec4 coin_gold{1.0f, 0.78f, 0.18f, 1.0f};
constexpr glm::vec4 watch_green{0.20f, 0.72f, 0.36f, 1.0f};
constexpr glm::vec4 close_grey{0.42f, 0.45f, 0.52f, 1.0f};
// One value fills all four components, so this is opaque.
constexpr glm::vec4 white{1.0f};

using widget_kit::image;
using widget_kit::place;
Widget& fill_parent(SceneObject& o) { return widget_kit::fill(o); }

// The text sits on a child that fills the parent, so it follows the size of the button or badge it
// names.
TextLabel& label(Engine& engine, SceneObject& parent, const std::string& name, const std::string& text, float size) {
    auto& o = engine.create(name, &parent);
    fill_parent(o);
    auto& t = o.add<TextLabel>();
    t.text = text;
    t.size = size;
    t.color = white;
    t.bold = true;
    return t;
}

// An object without a Canvas counts as order 0, so the sums below still give a usable order.
int canvas_order(const SceneObject& o) {
    const Canvas* c = o.get<Canvas>();
    return c ? c->order : 0;
}

// A button bound to one of the coin panel's operations; does nothing once the panel is gone.
void bind(SceneObject& o, CoinReward& coins, const char* operation, void (CoinReward::*op)()) {
    // The operation text and the member pointer are passed separately and nothing ties them
    // together, so a caller has to keep them naming the same method.
    auto& b = o.add<Button>();
    b.operation = operation;
    b.on_press = [panel = Ref<CoinReward>(coins), op] {
        if (CoinReward* c = panel.get()) (c->*op)();
    };
}

}  // namespace

// The slots and ad units must be filled in before the manager's Start runs, as it sets up the
// banners only there: an empty list just logs "No Banner", and an empty interstitial id requests
// nothing.
SceneObject& make_ads_manager(Engine& engine, SceneObject& ui_canvas) {
    SceneObject& root = engine.create("AdsManager");
    auto& manager = root.add<AdsManager>();

    BannerClass menu;
    menu.Name = "MenuBanner";
    menu.Id = menu_banner_unit;
    menu.Banner_Sample_Position = BannerSamplePositions::BottomCentre;
    menu.Banner_Sample_Sizes = BannerSampleSizes::StandardBanner320x50_Phone_Tablets;
    BannerClass top;
    top.Name = "TopBanner";
    top.Id = top_banner_unit;
    top.Banner_Sample_Position = BannerSamplePositions::TopCentre;
    top.Banner_Sample_Sizes = BannerSampleSizes::AdaptiveBannerFullWidth;
    // The order matters, since callers address slots by index: the menu banner is 0, the one
    // RemoveAds destroys, and the top banner is 1.
    manager.BannerHandler = {menu, top};
    manager.InterstitialAdId = interstitial_unit;
    manager.RewardedVideoId = rewarded_unit;

    // Placed under the manager's object, which is kept across loads, rather than under the scene's
    // canvas.
    SceneObject& notice_canvas = engine.create("AdNoticeCanvas", &root);
    // The gap of 100 clears the coin pop-up as well, which adds only 10: from a base order of 0
    // the notice is at 100 and the pop-up at 10.
    notice_canvas.add<Canvas>().order = canvas_order(ui_canvas) + 100;
    SceneObject& panel = engine.create("AdMayAppearPanel", &notice_canvas);
    fill_parent(panel);
    image(panel, dim, Shape::rect, 0.0f);  // opaque to taps: nothing beneath is pressed meanwhile
    // Under the middle, in the band every loading screen leaves free between its title and its bar.
    SceneObject& notice = engine.create("AdMayAppearBadge", &panel);
    // Measured from the centre of the screen with y downwards: centred 64 below the middle and 56
    // high, the badge covers 36 to 92 below it.
    place(notice, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 64.0f}, {420.0f, 56.0f});
    image(notice, panel_blue, Shape::rounded, 28.0f);
    label(engine, notice, "AdMayAppearText", "Ad may appear", 36.0f);
    // Starts hidden; the interstitial flow shows it and AfterAd hides it again.
    panel.hide();
    manager.AdMayAppearPanel = panel;
    return root;
}

SceneObject& make_url_manager(Engine& engine) {
    SceneObject& o = engine.create("URLManager");
    auto& links = o.add<URLManager>();
    links.storeBaseAddress = "https://store.newquendral.example";
    links.developerPageName = "NewQuendralStudio";
    links.privacySiteAddress = "https://newquendral.example";
    links.privacyPageName = "privacy";
    return o;
}

SceneObject& make_time_management(Engine& engine) {
    SceneObject& o = engine.create("TimeManagement");
    // No clock function is set, so the time comes from the engine's device clock.
    o.add<TimeManagement>();
    return o;
}

SceneObject& make_coin_reward(Engine& engine, SceneObject& canvas) {
    // The balance: a dark pill at the top right with the coin, the total and a "+".
    SceneObject& panel = engine.create("CoinPanel", &canvas);
    // The arguments after the object are the anchor in the parent, the widget's own pivot, the
    // offset between them and the size. This one hangs 24 in from the right edge and 18 down from
    // the top.
    place(panel, {1.0f, 0.0f}, {1.0f, 0.0f}, {-24.0f, 18.0f}, {260.0f, 64.0f});
    image(panel, {0.05f, 0.07f, 0.12f, 0.78f}, Shape::rounded, 32.0f).outline = coin_gold;
    auto& coins = panel.add<CoinReward>();
    auto& click = panel.add<SoundSource>();
    click.clip = "click";
    coins.click = click;

    SceneObject& icon = engine.create("CoinIcon", &panel);
    // The parts share the pill's 260 units: the icon takes 10 to 58, the total 68 to 196 and the
    // plus button 204 to 252. Widening one means moving its neighbours.
    place(icon, {0.0f, 0.5f}, {0.0f, 0.5f}, {10.0f, 0.0f}, {48.0f, 48.0f});
    image(icon, coin_gold, Shape::coin);

    SceneObject& total = engine.create("TotalCashText", &panel);
    place(total, {0.0f, 0.5f}, {0.0f, 0.5f}, {68.0f, 0.0f}, {128.0f, 48.0f});
    auto& total_text = total.add<TextLabel>();
    total_text.size = 32.0f;
    total_text.bold = true;
    total_text.align = TextAlign::left;
    // The label is left without text here; CoinReward writes the total through this handle.
    coins.totalCash = total;

    SceneObject& plus = engine.create("AddCoinsButton", &panel);
    place(plus, {1.0f, 0.5f}, {1.0f, 0.5f}, {-8.0f, 0.0f}, {48.0f, 48.0f});
    image(plus, watch_green, Shape::circle);
    bind(plus, coins, "showvideoPopUp", &CoinReward::showvideoPopUp);
    label(engine, plus, "AddCoinsLabel", "+", 40.0f);

    // The offer: a dim screen with a panel in the middle, in a canvas of its own above the menu.
    SceneObject& popup_canvas = engine.create("VideoPopUpCanvas", &canvas);
    popup_canvas.add<Canvas>().order = canvas_order(canvas) + 10;
    SceneObject& popup = engine.create("VideoPopUp", &popup_canvas);
    fill_parent(popup);
    image(popup, dim, Shape::rect, 0.0f);
    coins.videoPopUp = popup;

    SceneObject& card = engine.create("VideoPopUpPanel", &popup);
    place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {620.0f, 340.0f});
    image(card, panel_blue, Shape::rounded, 28.0f).outline = coin_gold;

    SceneObject& big_coin = engine.create("VideoPopUpCoin", &card);
    // Its centre lies only 8 below the card's top edge, so the coin sticks out 44 above the card
    // and reaches 60 down into it, clear of the text that starts at 96.
    place(big_coin, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 8.0f}, {104.0f, 104.0f});
    image(big_coin, coin_gold, Shape::coin);

    SceneObject& offer = engine.create("VideoPopUpText", &card);
    place(offer, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 96.0f}, {560.0f, 96.0f});
    auto& offer_text = offer.add<TextLabel>();
    // The 500 is plain text, not taken from AdsManager::video_reward, so a change to the reward
    // has to be made here too.
    offer_text.text = "Watch a video to get 500 coins";
    offer_text.size = 34.0f;
    offer_text.bold = true;

    SceneObject& watch = engine.create("WatchButton", &card);
    // Watch and Close share the anchor at the card's bottom centre but have opposite pivots, so
    // they sit on either side of it. On the 620 wide card Watch spans 64 to 296 and Close 324 to
    // 556, leaving a gap of 28 and equal margins.
    place(watch, {0.5f, 1.0f}, {1.0f, 1.0f}, {-14.0f, -32.0f}, {232.0f, 76.0f});
    image(watch, watch_green, Shape::rounded, 38.0f);
    bind(watch, coins, "ShowVideoAd", &CoinReward::ShowVideoAd);
    label(engine, watch, "WatchLabel", "Watch", 34.0f);

    SceneObject& close = engine.create("CloseButton", &card);
    place(close, {0.5f, 1.0f}, {0.0f, 1.0f}, {14.0f, -32.0f}, {232.0f, 76.0f});
    image(close, close_grey, Shape::rounded, 38.0f);
    // This adds the Button that the next two statements fetch, so it has to come before them.
    bind(close, coins, "skip", &CoinReward::skip);
    close.get<Button>()->keys = {Key::escape};  // the back key and B close the offer, as its tap does
    close.get<Button>()->pad_buttons = {PadButton::b};
    label(engine, close, "CloseLabel", "Close", 34.0f);

    popup.hide();
    return panel;
}

}  // namespace nq
