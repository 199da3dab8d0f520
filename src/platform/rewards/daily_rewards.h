#pragma once
// The daily-reward widget: the seven-day calendar on two panel objects (a dim backdrop and the
// calendar card) that a screen shows; Claim pays today's prize once, credits coin prizes through
// `credit` and shows what was won. The date comes from `today`, so tests can set it.
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/core/handle.h"
#include "platform/rewards/daily_reward_calendar.h"
#include "platform/ui/widgets.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nq {

class DailyRewards final : public Behaviour {
public:
    DailyRewardCalendar::Prizes prizes;
    // The player's local date; tests set their own. Empty: the engine's device clock at its UTC offset.
    std::function<std::chrono::sys_days()> today;
    // Pays a prize of 1 or more (the amount); prizes below 1 pay nothing.
    std::function<void(int amount)> credit;
    std::string amount_message = "Congrates You have got {0} {1}!";
    std::string unit_message = "You got {0}!";
    std::string claimed_text = "Come back tomorrow for the next prize!";
    std::string ready_text = "Your prize for today is ready!";

    // The screen's parts, filled by the builder.
    ObjectHandle panel, panel02;  // the two panel objects a screen shows and Close hides
    struct DayTile {
        ObjectHandle tile;
        ObjectHandle claimed_mark;  // over a day of the run already paid
        ObjectHandle today_mark;    // around the day a claim pays now
        Ref<Image> face;
    };
    std::vector<DayTile> tiles;  // one per calendar day
    Ref<Button> claimButton;
    Ref<TextLabel> message;
    ObjectHandle badge;  // "a prize is waiting", shown while today can be claimed
    Ref<SoundSource> click;
    glm::vec4 tile_color{1.0f}, claimed_color{1.0f};

    // Pays today's prize when it is not paid yet; the message says what was won.
    void Claim();
    void Close();
    // Brings the tiles, the button, the badge and the message up to the date.
    void Refresh();
    bool claimable() const;
    // The calendar over the engine's store.
    DailyRewardCalendar calendar() const;

private:
    std::chrono::sys_days current_day() const;
    void on_setup() override;
    void on_frame(float dt) override;

    std::chrono::sys_days shown_day_{};
    bool refreshed_ = false;
    bool panel_was_shown_ = false;
};

}  // namespace nq
