/*
 * Saves and restores a set of process-wide values through one list of pairs, each(). current()
 * runs the list copying the live values into a new set, and apply() runs it the other way. A
 * caller that swaps sets must take current() before apply(), which overwrites the live values.
 */
#include "content/run_state.h"

#include "menu/main_menu_manager.h"
#include "mission/path_follower.h"
#include "mission/robot_walk.h"

namespace nq {

template <class Visit>
void RunState::each(RunState& s, Visit&& visit) {
    visit(s.game_manager, GameManager::Instance);
    visit(s.level_completed, GameManager::LevelCompleted);
    visit(s.level_check_point, GameManager::levelCheckPoint);
    visit(s.total_check_points, GameManager::TotalCheckPoints);
    visit(s.level_score, GameManager::LevelScore);
    visit(s.level_fail_reason, GameManager::LevelFailReason);
    visit(s.level_clock_length, GameManager::LevelClockLength);
    visit(s.level_time_left, GameManager::LevelTimeLeft);
    visit(s.robot_speed, RobotWalk::speed);
    visit(s.follower_speed, pathFollower::speed);
    visit(s.music_play, MainMenuManager::isMusicPlay);
    visit(s.show_ad_on_main, MainMenuManager::isShowAdOnMain);
    visit(s.offered_level, ContinueOffer::offered_level);
    visit(s.offer_answer, ContinueOffer::answer);
    visit(s.game_end, GameEnd::Instance);
    visit(s.ads_manager, AdsManager::instance);
    visit(s.coin_reward, CoinReward::Instance);
    visit(s.time_management, TimeManagement::instance);
    visit(s.level_selection, LevelSelection::Instance);
    visit(s.sounds_manager, SoundsManager::Instance);
    visit(s.url_manager, URLManager::Instance);
}

// The member initialisers in the class are the starting values, so a new plain member needs one
// there.
RunState RunState::fresh() { return RunState{}; }

RunState RunState::current() {
    RunState s;
    each(s, [](auto& mine, const auto& live) { mine = live; });
    return s;
}

void RunState::apply() const {
    // each() takes a mutable set while apply() is const, so it works on a copy.
    RunState s = *this;
    each(s, [](const auto& mine, auto& live) { live = mine; });
}

}  // namespace nq
