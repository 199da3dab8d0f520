#pragma once
// The "GameMenu" scene: the airport apron with the display stand and the hangar's planes, the two
// menu cameras, and the menu's screens (loading, main menu, hangar, mode, weather, levels,
// settings, exit, daily reward, coins), with the run-long managers the first scene sets up.
#include "platform/rewards/daily_reward_calendar.h"

namespace nq {

class Engine;

void build_game_menu(Engine& engine);

// The seven prizes of the daily-reward calendar.
DailyRewardCalendar::Prizes menu_daily_prizes();

}  // namespace nq
