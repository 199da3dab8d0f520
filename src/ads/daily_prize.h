#pragma once
// What the menu's daily-reward panel does when the player claims a day's prize: a prize of one
// coin or more is credited through the coin panel; the returned text is the message it shows.
#include <string>
#include <string_view>

namespace nq {

class Engine;

// "Congrates You have got 50 coins!" for amount 50 and unit "coins"; "You got <unit>!" for a
// prize below 1, which pays nothing. Without a live coin panel the coins go straight to the
// stored total, so a claimed prize is never lost.
std::string credit_daily_prize(Engine& engine, int amount, std::string_view unit);

}  // namespace nq
