/*
 * Copies the game's static variables into a plain value and back, so that a caller can set one
 * game's state aside, put another's in place and later restore the first. current() and apply()
 * must list the same members: one missing from current() would be put back with its default, one
 * missing from apply() would leak from one game into the other.
 */
#include "content/run_state.h"

#include "menu/main_menu_manager.h"
#include "mission/path_follower.h"
#include "mission/robot_walk.h"

namespace nq {

// Changes no static by itself; the default values take effect only through apply().
RunState RunState::fresh() { return RunState{}; }

// Only reads, so the running game goes on undisturbed and later changes to the statics do not
// reach the copy.
RunState RunState::current() {
    RunState s;
    s.game_manager = GameManager::Instance;
    s.level_completed = GameManager::LevelCompleted;
    s.level_check_point = GameManager::levelCheckPoint;
    s.total_check_points = GameManager::TotalCheckPoints;
    s.level_score = GameManager::LevelScore;
    s.level_fail_reason = GameManager::LevelFailReason;
    s.level_clock_length = GameManager::LevelClockLength;
    s.level_time_left = GameManager::LevelTimeLeft;
    s.robot_speed = RobotWalk::speed;
    s.follower_speed = pathFollower::speed;
    s.music_play = MainMenuManager::isMusicPlay;
    s.show_ad_on_main = MainMenuManager::isShowAdOnMain;
    s.offered_level = ContinueOffer::offered_level;
    s.offer_answer = ContinueOffer::answer;
    s.game_end = GameEnd::Instance;
    s.ads_manager = AdsManager::instance;
    s.coin_reward = CoinReward::Instance;
    s.time_management = TimeManagement::instance;
    s.level_selection = LevelSelection::Instance;
    s.sounds_manager = SoundsManager::Instance;
    s.url_manager = URLManager::Instance;
    return s;
}

// Overwrites without keeping the old values, so take current() first if they are needed again.
// Until the last assignment the statics mix two states, so no game code should run in between.
void RunState::apply() const {
    GameManager::Instance = game_manager;
    GameManager::LevelCompleted = level_completed;
    GameManager::levelCheckPoint = level_check_point;
    GameManager::TotalCheckPoints = total_check_points;
    GameManager::LevelScore = level_score;
    GameManager::LevelFailReason = level_fail_reason;
    GameManager::LevelClockLength = level_clock_length;
    GameManager::LevelTimeLeft = level_time_left;
    RobotWalk::speed = robot_speed;
    pathFollower::speed = follower_speed;
    MainMenuManager::isMusicPlay = music_play;
    MainMenuManager::isShowAdOnMain = show_ad_on_main;
    ContinueOffer::offered_level = offered_level;
    ContinueOffer::answer = offer_answer;
    GameEnd::Instance = game_end;
    AdsManager::instance = ads_manager;
    CoinReward::Instance = coin_reward;
    TimeManagement::instance = time_management;
    LevelSelection::Instance = level_selection;
    SoundsManager::Instance = sounds_manager;
    URLManager::Instance = url_manager;
}

}  // namespace nq
