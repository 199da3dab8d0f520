/*
 * Drives the widget from the date: each frame compares the current day and the card's visibility
 * with what was last seen, and redraws when the day changed or the card was opened. No claim state
 * is kept here; a calendar is built over the engine's store whenever one is needed, so Refresh
 * reads what is stored. Claim pays through such a calendar and then redraws.
 */
#include "platform/rewards/daily_rewards.h"

#include "platform/core/engine.h"

namespace nq {

DailyRewardCalendar DailyRewards::calendar() const { return DailyRewardCalendar(engine().prefs(), prizes); }

bool DailyRewards::claimable() const { return calendar().can_claim(current_day()); }

std::chrono::sys_days DailyRewards::current_day() const {
    return today ? today() : date_at_offset(engine().wall_clock_ms(), engine().utc_offset());
}

void DailyRewards::on_setup() { Refresh(); }

void DailyRewards::on_frame(float) {
    // The date can turn over while the game runs, and a panel shown again starts from the date.
    const bool panel_shown = panel02.alive() && panel02->shown();
    const bool opened = panel_shown && !panel_was_shown_;
    panel_was_shown_ = panel_shown;
    if (opened || !refreshed_ || current_day() != shown_day_) {
        Refresh();
        // Written on opening only, so the Refresh after a claim leaves the won prize on show.
        if (opened && message) message->text = claimable() ? ready_text : claimed_text;
    }
}

void DailyRewards::Refresh() {
    const std::chrono::sys_days now = current_day();
    shown_day_ = now;
    refreshed_ = true;
    const DailyRewardCalendar cal = calendar();
    const bool can = cal.can_claim(now);
    const int day = cal.day_of(now);
    const int claimed = cal.claimed_in_run(now);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const DayTile& t = tiles[i];
        const int d = static_cast<int>(i);
        // With two days of the run claimed and the third open, claimed and day are both 2: tiles 0
        // and 1 are marked and tile 2 is framed.
        if (t.claimed_mark.alive()) t.claimed_mark->set_shown(d < claimed);
        if (t.today_mark.alive()) t.today_mark->set_shown(can && d == day);
        if (Image* face = t.face.get()) face->color = d < claimed ? claimed_color : tile_color;
    }
    if (Button* b = claimButton.get()) b->interactable = can;
    if (badge.alive()) badge->set_shown(can);
}

void DailyRewards::Claim() {
    if (SoundSource* s = click.get()) s->play();
    DailyRewardCalendar cal = calendar();
    const auto paid = cal.claim(current_day(), [this](const DailyPrize& prize) {
        // A prize below 1 credits nothing but still uses up the day, and its message is shown all
        // the same.
        if (prize.amount >= 1 && credit) credit(prize.amount);
    });
    if (paid && message) message->text = prize_message(*paid, amount_message, unit_message);
    Refresh();
}

void DailyRewards::Close() {
    if (SoundSource* s = click.get()) s->play();
    if (panel.alive()) panel->hide();
    if (panel02.alive()) panel02->hide();
}

}  // namespace nq
