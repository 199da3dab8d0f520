/*
 * Builds the objects of the daily-reward widget under a canvas and wires them to a DailyRewards
 * component. The component sits on a holder beside the two panels, so hiding them leaves it alone
 * and its frame check can notice the card being shown again. Tiles, message and Claim button are
 * handed to it as references, and both buttons call back into it. Prize texts are written once
 * here; later the component switches marks, tile colours, the message and the button state.
 */
#include "platform/rewards/daily_reward_panels.h"

#include "platform/core/engine.h"
#include "platform/ui/widget_kit.h"

namespace nq {

namespace {

constexpr glm::vec4 white{1.0f};

using widget_kit::image;
using widget_kit::place;
using widget_kit::text;

// A label filling its parent.
TextLabel& caption(Engine& e, SceneObject& parent, const char* name, const std::string& s, float size) {
    SceneObject& o = e.create(name, &parent);
    o.add<Widget>().stretch = true;
    return text(o, s, size);
}

}  // namespace

DailyRewardPanels build_daily_reward_panels(Engine& e, SceneObject& canvas, const DailyRewardCalendar::Prizes& prizes,
                                            const DailyRewardLook& look) {
    SceneObject& holder = e.create("DailyRewards", &canvas);
    auto& rewards = holder.add<DailyRewards>();
    // The component pays from its own copy, while the tile texts below come from the argument, so
    // changing the component's prizes later would not alter the tiles.
    rewards.prizes = prizes;
    rewards.tile_color = look.tile;
    rewards.claimed_color = look.claimed_tile;
    auto& click = holder.add<SoundSource>();
    click.clip = "click";
    rewards.click = click;

    SceneObject& backdrop = e.create("DailyRewardPanel", &canvas);
    backdrop.add<Widget>().stretch = true;
    image(backdrop, {0.0f, 0.0f, 0.0f, 0.62f}, Shape::rect, 0.0f);

    SceneObject& card = e.create("DailyRewardPanel02", &canvas);
    place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 10.0f}, {940.0f, 520.0f});
    image(card, look.card, Shape::rounded, 30.0f).outline = look.accent;

    SceneObject& title = e.create("DailyRewardTitle", &card);
    place(title, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 22.0f}, {700.0f, 56.0f});
    text(title, look.title, 46.0f, look.accent);
    SceneObject& sub = e.create("DailyRewardSubtitle", &card);
    place(sub, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 80.0f}, {800.0f, 32.0f});
    text(sub, look.subtitle, 22.0f, {0.80f, 0.86f, 0.96f, 1.0f}, false);

    SceneObject& close = e.create("DailyRewardCloseButton", &card);
    place(close, {1.0f, 0.0f}, {0.5f, 0.5f}, {-14.0f, 14.0f}, {64.0f, 64.0f});
    image(close, {0.86f, 0.27f, 0.25f, 1.0f}, Shape::circle);
    auto& close_button = close.add<Button>();
    close_button.operation = "Close";
    // The handler holds a Ref and looks it up on each press, so a press that comes after the
    // component is gone does nothing.
    close_button.on_press = [r = Ref<DailyRewards>(rewards)] {
        if (DailyRewards* d = r.get()) d->Close();
    };
    caption(e, close, "DailyRewardCloseLabel", "X", 32.0f);

    // Seven tiles in a row; the seventh, the big prize, in gold.
    constexpr float tile_w = 112.0f, tile_h = 168.0f, gap = 12.0f;
    // Seven tiles and six gaps make 7 * 112 + 6 * 12 = 856, which leaves 42 on either side of the
    // 940 wide card. The x offsets start at -428 and step by 124, so the last tile starts at 316
    // and ends at 428.
    const float row_w = DailyRewardCalendar::days * tile_w + (DailyRewardCalendar::days - 1) * gap;
    for (int i = 0; i < DailyRewardCalendar::days; ++i) {
        const DailyPrize& prize = prizes[static_cast<std::size_t>(i)];
        const std::string n = std::to_string(i + 1);
        SceneObject& tile = e.create("DailyRewardDay" + n, &card);
        place(tile, {0.5f, 0.0f}, {0.0f, 0.0f}, {-row_w * 0.5f + i * (tile_w + gap), 132.0f}, {tile_w, tile_h});
        Image& face = image(tile, look.tile, Shape::rounded, 18.0f);
        if (i == DailyRewardCalendar::days - 1) face.outline = look.accent;

        SceneObject& day = e.create("DailyRewardDayLabel" + n, &tile);
        place(day, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 8.0f}, {tile_w, 28.0f});
        text(day, fill_template(look.day_text, n), 20.0f, {0.85f, 0.9f, 1.0f, 1.0f});

        SceneObject& icon = e.create("DailyRewardDayIcon" + n, &tile);
        place(icon, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 44.0f}, {56.0f, 56.0f});
        // A prize below 1 has no number to show: it gets a star, its unit text in the amount's
        // place at a smaller size, and an empty unit line. A prize of 50 "Coins" gets a coin, then
        // 50 over Coins.
        image(icon, look.accent, prize.amount >= 1 ? Shape::coin : Shape::star);

        SceneObject& amount = e.create("DailyRewardDayPrize" + n, &tile);
        place(amount, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 106.0f}, {tile_w, 28.0f});
        text(amount, prize.amount >= 1 ? std::to_string(prize.amount) : prize.unit, prize.amount >= 1 ? 26.0f : 16.0f);
        SceneObject& unit = e.create("DailyRewardDayUnit" + n, &tile);
        place(unit, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 134.0f}, {tile_w, 22.0f});
        text(unit, prize.amount >= 1 ? prize.unit : "", 16.0f, {0.80f, 0.86f, 0.96f, 1.0f}, false);

        SceneObject& today = e.create("DailyRewardToday" + n, &tile);
        today.add<Widget>().offset = {-5.0f, -5.0f};
        today.get<Widget>()->stretch = true;
        // The fill has zero alpha, so the tile stays visible and just the accent outline is seen.
        image(today, {0.0f, 0.0f, 0.0f, 0.0f}, Shape::rounded, 22.0f).outline = look.accent;

        SceneObject& claimed = e.create("DailyRewardClaimed" + n, &tile);
        // The centre pivot at y 72 puts the tick on the middle of the icon, which spans 44 to 100.
        place(claimed, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 72.0f}, {60.0f, 60.0f});
        image(claimed, {0.24f, 0.80f, 0.42f, 1.0f}, Shape::circle).outline = white;
        caption(e, claimed, ("DailyRewardTick" + n).c_str(), "\u2713", 40.0f);

        // Refresh takes the position in this list as the calendar day, so tiles must be added in
        // day order.
        rewards.tiles.push_back({tile, claimed, today, face});
    }

    SceneObject& message = e.create("DailyRewardMessage", &card);
    place(message, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -124.0f}, {860.0f, 40.0f});
    rewards.message = text(message, "", 26.0f, white);

    SceneObject& claim = e.create("DailyRewardClaimButton", &card);
    place(claim, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -26.0f}, {300.0f, 84.0f});
    image(claim, look.claim_button, Shape::rounded, 42.0f);
    auto& claim_button = claim.add<Button>();
    claim_button.operation = "Claim";
    claim_button.on_press = [r = Ref<DailyRewards>(rewards)] {
        if (DailyRewards* d = r.get()) d->Claim();
    };
    caption(e, claim, "DailyRewardClaimLabel", look.claim_text, 38.0f);
    rewards.claimButton = claim_button;

    rewards.panel = backdrop;
    rewards.panel02 = card;
    // Hidden from the start, the card counts as opened the first time a screen shows it, which
    // makes on_frame refresh it and write the message.
    backdrop.hide();
    card.hide();
    return {&backdrop, &card, &rewards};
}

}  // namespace nq
