// The values a run shares (the session's level flags, the walkers' shared speeds, the menu's flags,
// the live managers and screens): a new game starts from them as a new process has them, and the
// sandbox a level is watched again in swaps them with the player's, by the same list.
#include "driver/game_app.h"
#include "content/run_state.h"
#include "levelend/game_end.h"
#include "menu/continue_offer.h"
#include "menu/main_menu_manager.h"
#include "mission/path_follower.h"
#include "mission/robot_walk.h"
#include "session/game_manager.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

// A game left behind in the process: its level lost, its screens and managers alive.
void dirty_run(GameApp& old) {
    old.start("GameMenu");
    old.step(30);
    GameManager::LevelCompleted = true;
    GameManager::levelCheckPoint = 3;
    GameManager::LevelScore = 700;
    GameManager::LevelFailReason = FailReason::crash;
    GameManager::LevelTimeLeft = 12.0f;
    RobotWalk::speed = 3.0f;
    pathFollower::speed = 5.0f;
    MainMenuManager::isShowAdOnMain = true;
    ContinueOffer::offer(4);
}

void expect_fresh() {
    EXPECT_FALSE(GameManager::LevelCompleted);
    EXPECT_EQ(GameManager::levelCheckPoint, 0);
    EXPECT_EQ(GameManager::LevelScore, 0);
    EXPECT_EQ(GameManager::LevelFailReason, FailReason::none);
    EXPECT_EQ(GameManager::LevelTimeLeft, 0.0f);
    EXPECT_EQ(RobotWalk::speed, 0.0f);
    EXPECT_EQ(pathFollower::speed, 0.0f);
    EXPECT_FALSE(MainMenuManager::isShowAdOnMain);
    EXPECT_EQ(ContinueOffer::offered_level, 0);
    EXPECT_FALSE(AdsManager::instance) << "the old game's ads manager";
    EXPECT_FALSE(SoundsManager::Instance);
    EXPECT_FALSE(LevelSelection::Instance);
    EXPECT_FALSE(URLManager::Instance);
}

TEST(RunState, ANewGameStartsFromEverySharedValueAFreshProcessHas) {
    GameApp old(GameConfig{});
    dirty_run(old);
    ASSERT_TRUE(AdsManager::instance) << "the menu made its managers";
    GameApp next(GameConfig{});
    expect_fresh();
}

TEST(RunState, ASavedSetComesBackWholeAndAFreshOneClearsIt) {
    GameApp game(GameConfig{});
    dirty_run(game);
    const RunState saved = RunState::current();
    RunState::fresh().apply();
    expect_fresh();
    saved.apply();
    EXPECT_EQ(GameManager::LevelFailReason, FailReason::crash);
    EXPECT_EQ(GameManager::LevelScore, 700);
    EXPECT_EQ(RobotWalk::speed, 3.0f);
    EXPECT_EQ(ContinueOffer::offered_level, 4);
    EXPECT_TRUE(AdsManager::instance);
    RunState::fresh().apply();
}

}  // namespace
}  // namespace nq
