// The menu's coin panel: what it shows, how credits add up, and the daily prize it pays.
#include "ads/coin_reward.h"

#include "ads/ads_world.h"
#include "ads/daily_prize.h"

#include <gtest/gtest.h>

#include <limits>

namespace nq {
namespace {

// Checks how coins reach the stored total: through the panel's refershCoin, through
// saved::credit_coins directly, and through credit_daily_prize with and without a panel. The store
// holds the true total, while the panel keeps a copy in i_cash and shows it as text. Starting
// totals are written before the scene starts, so the panel comes up with them.
constexpr int int_max = std::numeric_limits<int>::max();
constexpr int int_min = std::numeric_limits<int>::min();

TEST(CoinRewardCredit, EachCreditRereadsTheStoreAndAHugeTotalStopsAtTheTop) {
    test::AdsWorld w;
    saved::write(w.store(), saved::TotalCash, 40);
    w.game.start("GameMenu");
    EXPECT_EQ(CoinReward::Instance->i_cash, 40);
    saved::write(w.store(), saved::TotalCash, 300);  // spent or earned elsewhere meanwhile
    // The panel still holds 40 from the start, so adding to its copy would store 540; 800 proves
    // that the store is read again first.
    CoinReward::Instance->refershCoin(500);
    EXPECT_EQ(saved::read(w.store(), saved::TotalCash), 800);
    w.run(0.1);
    EXPECT_EQ(w.coin_text(), "800");

    saved::write(w.store(), saved::TotalCash, int_max - 100);
    CoinReward::Instance->refershCoin(500);
    EXPECT_EQ(saved::read(w.store(), saved::TotalCash), int_max);
    EXPECT_EQ(w.coin_text(), std::to_string(int_max));

    // The limit applies to the sum, not to the operands: int_max + int_min fits and gives -1,
    // while int_min - 1 stays at int_min.
    const std::tuple<int, int, int> sums[] = {
        {1, 2, 3}, {int_max, 1, int_max}, {int_min, -1, int_min}, {-200, 500, 300}, {int_max, int_min, -1}};
    for (const auto& [a, b, sum] : sums) {
        saved::write(w.store(), saved::TotalCash, a);
        EXPECT_EQ(saved::credit_coins(w.store(), b), sum) << a << " + " << b;
        EXPECT_EQ(saved::read(w.store(), saved::TotalCash), sum) << a << " + " << b;
    }
}

TEST(CoinRewardDailyPrize, PrizeOfOneCoinOrMorePaysAndSaysSoAndNothingElsePays) {
    test::AdsWorld w;
    saved::write(w.store(), saved::TotalCash, 120);
    w.game.start("GameMenu");
    EXPECT_EQ(credit_daily_prize(w.engine(), 50, "coins"), "Congrates You have got 50 coins!");
    EXPECT_EQ(saved::read(w.store(), saved::TotalCash), 170);
    w.run(0.1);
    EXPECT_EQ(w.coin_text(), "170");
    EXPECT_EQ(credit_daily_prize(w.engine(), 0, "Nothing"), "You got Nothing!");
    EXPECT_EQ(credit_daily_prize(w.engine(), -5, "Nothing"), "You got Nothing!");
    EXPECT_EQ(saved::read(w.store(), saved::TotalCash), 170);
}

TEST(CoinRewardDailyPrize, PrizeIsNotLostWithoutACoinPanel) {
    test::AdsWorld w;
    saved::write(w.store(), saved::TotalCash, 10);
    // GamePlay builds no coin panel, so the prize must reach the store without one: 10 + 50 = 60.
    w.game.start("GamePlay");
    ASSERT_FALSE(CoinReward::Instance.alive());
    EXPECT_EQ(credit_daily_prize(w.engine(), 50, "coins"), "Congrates You have got 50 coins!");
    EXPECT_EQ(saved::read(w.store(), saved::TotalCash), 60);
}

}  // namespace
}  // namespace nq
