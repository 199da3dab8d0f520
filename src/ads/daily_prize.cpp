/*
 * Credits a claimed prize and words the message for it; a live coin panel is preferred because it
 * stores the coins and refreshes its text in one step.
 */
#include "ads/daily_prize.h"

#include "ads/coin_reward.h"
#include "platform/core/engine.h"
#include "session/saved_state.h"

namespace nq {

std::string credit_daily_prize(Engine& engine, int amount, std::string_view unit) {
    if (amount < 1) return "You got " + std::string(unit) + "!";
    if (CoinReward* coins = CoinReward::Instance.get()) {
        coins->refershCoin(amount);
    } else {
        saved::credit_coins(engine.prefs(), amount);
    }
    return "Congrates You have got " + std::to_string(amount) + " " + std::string(unit) + "!";
}

}  // namespace nq
