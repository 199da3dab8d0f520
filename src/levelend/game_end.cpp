#include "levelend/game_end.h"

#include "ads/ads_manager.h"
#include "ads/coin_reward.h"
#include "menu/url_manager.h"
#include "platform/core/engine.h"
#include "session/saved_state.h"
#include "session/game_manager.h"
#include "session/level_stars.h"

#include <cstdio>
#include <string>

namespace nq {

Ref<GameEnd> GameEnd::Instance;

namespace {

constexpr double loading_wait = 1.0;     // game seconds before and after the result's interstitial
constexpr double next_level_wait = 2.0;  // game seconds before and after the next level's interstitial

struct FailNote {
    const char* reason;
    const char* tip;
};

// What the failure panel says for each way of losing; a loss nobody explained pays nothing, and
// that is all it says.
FailNote fail_note(FailReason why) {
    switch (why) {
    case FailReason::time_out: return {"THE CLOCK RAN OUT", "Tip: head straight for the next goal"};
    case FailReason::sea: return {"YOU CRASHED INTO THE SEA", "Tip: keep the nose up over the water"};
    case FailReason::crash: return {"YOU HIT A PLANE OR A BUILDING", "Tip: steer wide of planes and buildings"};
    case FailReason::none: break;
    }
    return {"", "No coins this time"};
}

void show_if(const ObjectHandle& o, bool shown) {
    if (o.alive()) o->set_shown(shown);
}

}  // namespace

std::string goal_left_text(const LevelStanding& left) {
    if (left.goals <= 0 || left.next_goal < 1 || left.next_goal > left.goals) return {};
    char buf[64];
    if (left.rings)
        std::snprintf(buf, sizeof buf, "Ring %d of %d was not reached", left.next_goal, left.goals);
    else if (left.goals == 1)
        std::snprintf(buf, sizeof buf, "The pad was not reached");
    else
        std::snprintf(buf, sizeof buf, "Pad %d of %d was not reached", left.next_goal, left.goals);
    return buf;
}

std::string fail_tip(FailReason why, const LevelStanding& left) {
    const bool on_wheels = left.doing == PlayerDoing::taxiing || left.doing == PlayerDoing::driving;
    switch (why) {
    case FailReason::time_out:
        switch (left.doing) {
        case PlayerDoing::walking: return "Tip: walk the robot straight to the marker";
        case PlayerDoing::taxiing:
        case PlayerDoing::driving: return "Tip: hold GO and steer for the marker";
        case PlayerDoing::on_runway: {
            if (left.takeoff_kmh <= 0) return "Tip: full throttle, then pull up to lift off";
            char buf[80];
            std::snprintf(buf, sizeof buf, "Tip: full throttle; pull up once SPD passes %d km/h", left.takeoff_kmh);
            return buf;
        }
        case PlayerDoing::flying:
            if (left.rings && left.next_goal > 0) return "Tip: turn back at once for a missed ring";
            return {};
        case PlayerDoing::unknown: return {};
        }
        return {};
    case FailReason::sea: return on_wheels ? "Tip: brake before the edge of the apron" : std::string();
    case FailReason::crash:
        if (on_wheels) return "Tip: brake early near parked planes";
        if (left.doing == PlayerDoing::on_runway) return "Tip: line up on the runway before full throttle";
        return {};
    case FailReason::none: break;
    }
    return {};
}

void GameEnd::on_create() {
    Instance = this;
    set_level_end_reward_sink([]() -> RewardSink* { return GameEnd::Instance.get(); });
}

void GameEnd::on_setup() { start(Loading()); }

Routine GameEnd::Loading() {
    show_if(LoadingPanel, true);
    co_await wait_game(loading_wait);
    co_await show_interstitial_and_wait(engine(), InterstitialWait::Pace::test_each_frame);
    co_await wait_game(loading_wait);
    ShowResult();
}

void GameEnd::ShowResult() {
    PrefStore& store = engine().prefs();
    if (GameManager::LevelCompleted) {
        // A win pays once: a later entry that follows no new win finds nothing to pay.
        GameManager::LevelCompleted = false;
        show_if(levelCompletePanel, true);
        show_if(levelFailPannel, false);
        show_if(nextLevelButton, HasNextLevel());
        if (TextLabel* score = T_currentscore.get()) score->text = std::to_string(GameManager::LevelScore);
        starsEarned = stars::for_time_left(GameManager::LevelTimeLeft, GameManager::LevelClockLength);
        for (std::size_t i = 0; i < earnedStars.size(); ++i) show_if(earnedStars[i], static_cast<int>(i) < starsEarned);
        // The opened level, its best stars and its coins are one change: if the store refuses it
        // now, it is held and saved whole later, so what the screen shows is never taken back.
        store.transaction([&] {
            UnlockLevel();
            stars::keep_best(store, saved::read(store, saved::SelectMode), saved::read(store, saved::SelectLevel),
                             starsEarned);
            i_total = saved::credit_coins(store, GameManager::LevelScore);
        });
    } else {
        show_if(levelCompletePanel, false);
        show_if(levelFailPannel, true);
        const FailNote note = fail_note(GameManager::LevelFailReason);
        const LevelStanding& left = session::standing();
        if (TextLabel* t = failReasonText.get()) t->text = note.reason;
        if (TextLabel* t = failLeftText.get()) t->text = goal_left_text(left);
        if (TextLabel* t = failTipText.get()) {
            const std::string fitting = fail_tip(GameManager::LevelFailReason, left);
            t->text = fitting.empty() ? note.tip : fitting;
        }
        i_total = saved::credit_coins(store, 0);  // a lost level pays nothing
    }
    store.flush();  // a quiet moment: the journal is folded back into the store
    ShowTotal();
    show_if(LoadingPanel, false);
}

void GameEnd::ShowTotal() {
    if (!TotalCash.alive()) return;
    if (auto* text = TotalCash->get<TextLabel>()) text->text = std::to_string(i_total);
}

void GameEnd::UnlockLevel() {
    PrefStore& store = engine().prefs();
    selectlevel = saved::read(store, saved::SelectLevel);
    selectmode = saved::read(store, saved::SelectMode);
    saved::Key<int> highest;
    if (selectmode == 1) {
        highest = saved::HighestLevelM1;
    } else if (selectmode == 2) {
        highest = saved::HighestLevelM2;
    } else {
        return;
    }
    highlevel = saved::read(store, highest);
    // The last level opens nothing, and neither does a level past it: the highest completed level
    // stays below the mode's count, so the level selection never opens a level that is not there.
    if (selectlevel > highlevel && selectlevel < last_level(selectmode))
        saved::raise_level(store, highest, selectlevel);
}

int GameEnd::last_level(int mode) {
    const int n = saved::levels_in(mode);
    return n > 0 ? n : saved::most_levels();
}

bool GameEnd::HasNextLevel() const {
    const PrefStore& store = engine().prefs();
    return saved::read(store, saved::SelectLevel) < last_level(saved::read(store, saved::SelectMode));
}

void GameEnd::GoToNextLevel() {
    // After the last level there is no next one, and a second press must not skip a level.
    if (leaving_ || !HasNextLevel()) return;
    leaving_ = true;
    PrefStore& store = engine().prefs();
    selectlevel = saved::read(store, saved::SelectLevel) + 1;
    saved::write(store, saved::SelectLevel, selectlevel);
    start(LoadNextLevel());
}

Routine GameEnd::LoadNextLevel() {
    show_if(levelCompletePanel, false);
    show_if(LoadingPanel, true);
    co_await wait_game(next_level_wait);
    co_await show_interstitial_and_wait(engine(), InterstitialWait::Pace::test_each_frame);
    co_await wait_game(next_level_wait);
    engine().load_scene(std::string(saved::scene_name(saved::SceneId::GamePlay)));
}

void GameEnd::PlayAgianLevel() { engine().load_scene(std::string(saved::scene_name(saved::SceneId::GamePlay))); }

void GameEnd::GotoMenu() { engine().load_scene(std::string(saved::scene_name(saved::SceneId::GameMenu))); }

void GameEnd::ShowVideoAd() { AdsManager::Instance(engine()).ShowRewardedVideoAd(); }

void GameEnd::AddCoin() {
    i_total = saved::credit_coins(engine().prefs(), AdsManager::video_reward);
    ShowTotal();
}

void GameEnd::RateGame() {
    if (URLManager* links = URLManager::Instance.get()) links->rateUS();
}

}  // namespace nq
