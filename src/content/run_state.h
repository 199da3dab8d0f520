#pragma once
// The values the game's classes keep for the whole process (the session flags, the menu's flags,
// the run-long managers and the live screens). A second game in the same process, the sandbox a
// finished level is watched again in, runs on a set of its own: it is put in place before the
// sandbox's frames and the player's set after them, so that nothing the sandbox does (a screen it
// builds, a video it pays) reaches the player's game. A new game starts from a fresh set. The
// values are listed once, in RunState::each: a value added there is saved, swapped and reset alike.
#include "ads/ads_manager.h"
#include "ads/coin_reward.h"
#include "ads/time_management.h"
#include "levelend/game_end.h"
#include "menu/continue_offer.h"
#include "menu/level_selection.h"
#include "menu/sounds_manager.h"
#include "menu/url_manager.h"
#include "session/game_manager.h"

namespace nq {

class RunState {
public:
    // As a new process starts them: no screen, no manager, no level played.
    static RunState fresh();
    // As they stand now.
    static RunState current();
    // Puts this set in place.
    void apply() const;

private:
    // Calls `visit(mine, live)` for each shared value: this set's copy and the one the game uses.
    template <class Visit>
    static void each(RunState& s, Visit&& visit);

    // As a new process starts them.
    Ref<GameManager> game_manager;
    bool level_completed = false;
    int level_check_point = 0;
    int total_check_points = 0;
    int level_score = 0;
    FailReason level_fail_reason = FailReason::none;
    float level_clock_length = 0.0f;
    float level_time_left = 0.0f;
    float robot_speed = 0.0f;
    float follower_speed = 0.0f;
    bool music_play = false;
    bool show_ad_on_main = false;
    int offered_level = 0;
    ContinueOffer::Answer offer_answer = ContinueOffer::Answer::none;
    Ref<GameEnd> game_end;
    Ref<AdsManager> ads_manager;
    Ref<CoinReward> coin_reward;
    Ref<TimeManagement> time_management;
    Ref<LevelSelection> level_selection;
    Ref<SoundsManager> sounds_manager;
    Ref<URLManager> url_manager;
};

}  // namespace nq
