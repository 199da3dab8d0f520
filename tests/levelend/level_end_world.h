#pragma once
// The whole game headless, started in the level end after the flight session's flags and the
// store are set the way a finished (or lost) level leaves them. Fixed 1/60 s frames; the real
// clock advances with them.
#include "content/game_app.h"
#include "levelend/game_end.h"
#include "platform/ui/widgets.h"
#include "session/saved_state.h"
#include "session/game_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace nq::test {

struct LevelResult {
    bool completed = true;
    int score = 300;      // LevelScore
    int mode = 1;         // "SelectMode"
    int level = 3;        // "SelectLevel"
    bool ads_off = true;  // "AdsStatus" = 1: the interstitials let the screen go at once
    float time_left = 100.0f;   // on the level clock at the win
    float clock = 150.0f;       // the level clock's length
};

class LevelEndWorld {
public:
    static constexpr float dt = 1.0f / 60.0f;

    LevelEndWorld() : game(traced()) {}
    ~LevelEndWorld() { GameManager::LevelCompleted = false; }

    Engine& engine() { return game.engine(); }
    PrefStore& store() { return game.store(); }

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

    // Steps until `done` holds; the game seconds it took, or -1 when not within `limit`.
    double seconds_until(const std::function<bool()>& done, double limit = 15.0) {
        const double start = engine().time();
        while (!done()) {
            if (engine().time() - start > limit) return -1.0;
            game.step(1);
        }
        return engine().time() - start;
    }

    void tap(const std::string& shown_object) {
        game.ui().layout(engine());   // where it is now, though it was shown only this frame
        SceneObject* o = engine().find(shown_object);
        ASSERT_NE(o, nullptr) << shown_object << " is not shown";
        const glm::vec2 at = widget_rect(*o).centre();
        engine().input().push_pointer({0, PointerPhase::down, at});
        engine().input().push_pointer({0, PointerPhase::up, at});
        game.step(1);
    }
    // The back key, which closes a full-screen ad.
    void back() {
        engine().input().push_key({Key::escape, true});
        game.step(1);
        engine().input().push_key({Key::escape, false});
        game.step(1);
    }

    // Trace lines from `mark()` on that contain `text`.
    void mark() { from = trace.size(); }
    int count(const std::string& text) const {
        return static_cast<int>(std::count_if(trace.begin() + static_cast<long>(from), trace.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    std::vector<std::string> trace;
    std::size_t from = 0;
    GameApp game;

private:
    GameConfig traced() {
        GameConfig config;
        config.trace = true;
        config.trace_out = [this](const std::string& line) { trace.push_back(line); };
        return config;
    }
};

}  // namespace nq::test
