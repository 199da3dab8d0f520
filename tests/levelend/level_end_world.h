#pragma once
// The whole game headless (GameWorld), started in the level end after the flight session's flags
// and the store are set the way a finished (or lost) level leaves them.
#include "levelend/game_end.h"
#include "session/game_manager.h"
#include "session/saved_state.h"
#include "support/game_world.h"

namespace nq::test {

struct LevelResult {
    bool completed = true;
    int score = 300;           // LevelScore
    int mode = 1;              // "SelectMode"
    int level = 3;             // "SelectLevel"
    bool ads_off = true;       // "AdsStatus" = 1: the interstitials let the screen go at once
    float time_left = 100.0f;  // on the level clock at the win
    float clock = 150.0f;      // the level clock's length
};

class LevelEndWorld : public GameWorld {
public:
    ~LevelEndWorld() { GameManager::LevelCompleted = false; }

    // Sets the flags and the store as `result` says, then loads the level end.
    void enter(const LevelResult& result) {
        GameManager::LevelCompleted = result.completed;
        GameManager::LevelScore = result.score;
        GameManager::LevelTimeLeft = result.time_left;
        GameManager::LevelClockLength = result.clock;
        saved::write(store(), saved::SelectMode, result.mode);
        saved::write(store(), saved::SelectLevel, result.level);
        if (result.ads_off) saved::write(store(), saved::AdsStatus, 1);
        game.start("GameEnd");
    }

    GameEnd& screen() {
        EXPECT_TRUE(GameEnd::Instance.alive());
        return *GameEnd::Instance.get();
    }
    // An object by name, shown or hidden; nullptr when there is none.
    SceneObject* named(const std::string& name) {
        for (SceneObject* o : engine().objects())
            if (o->name() == name) return o;
        return nullptr;
    }
    bool shown(const std::string& name) {
        const SceneObject* o = named(name);
        return o && o->shown();
    }
    std::string text_of(const std::string& name) {
        const SceneObject* o = named(name);
        const TextLabel* t = o ? o->get<TextLabel>() : nullptr;
        return t ? t->text : "(no text " + name + ")";
    }
    bool result_shown() { return shown("levelCompletePanel") || shown("levelFailPannel"); }

    // The game seconds until `done` holds, or -1.
    double seconds_until(const std::function<bool()>& done, double limit = 15.0) {
        return GameWorld::seconds_until(done, limit, Clock::game);
    }
    void tap(const std::string& shown_object) { tap_on(shown_object); }
    // The back key, which closes a full-screen ad, and a frame after it.
    void back() {
        GameWorld::back();
        game.step(1);
    }
};

}  // namespace nq::test
