#pragma once
// The whole game headless with fixed 1/60 s frames (the real clock advances with them), its trace
// kept: what the menu, ads and level-end worlds of the suite share. Each world adds how it starts.
#include "driver/game_app.h"
#include "platform/ads_service/ads_service.h"
#include "platform/ui/widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace nq::test {

class GameWorld {
public:
    static constexpr float dt = 1.0f / 60.0f;
    enum class Clock {
        game,  // the game clock: stands while paused
        real,  // the real clock: runs on while paused
    };

    explicit GameWorld(GameConfig config = {}) : game(traced(std::move(config))) {}

    Engine& engine() { return game.engine(); }
    PrefStore& store() { return game.store(); }
    AdsService& ads() { return game.ads().service(); }
    HeadlessAppServices& app() { return game.headless_app(); }

    // Steps whole frames covering `seconds`.
    void run(double seconds) { game.step(static_cast<int>(std::lround(seconds * 60.0))); }
    // Steps until `done` holds; the seconds of `clock` it took, or -1 when it did not within `limit`.
    double seconds_until(const std::function<bool()>& done, double limit, Clock clock) {
        auto now = [&] { return clock == Clock::game ? engine().time() : engine().real_time(); };
        const double start = now();
        while (!done()) {
            if (now() - start > limit) return -1.0;
            game.step(1);
        }
        return now() - start;
    }

    // A finger tap at a point of the reference layout, then a frame.
    void tap_at(glm::vec2 at) {
        engine().input().push_pointer({0, PointerPhase::down, at});
        engine().input().push_pointer({0, PointerPhase::up, at});
        game.step(1);
    }
    // A tap on the centre of a shown object, as laid out now (it may have been shown this frame).
    void tap_on(const std::string& shown_object) {
        game.ui().layout(engine());
        SceneObject* o = engine().find(shown_object);
        ASSERT_NE(o, nullptr) << shown_object << " is not shown";
        tap_at(widget_rect(*o).centre());
    }
    // The back key down for a frame, then up.
    void back() {
        engine().input().push_key({Key::escape, true});
        game.step(1);
        engine().input().push_key({Key::escape, false});
    }

    // Trace lines from `mark()` on that contain `text`.
    void mark() { from = trace.size(); }
    int count(const std::string& text) const {
        return static_cast<int>(std::count_if(trace.begin() + static_cast<long>(from), trace.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    std::vector<std::string> lines(const std::string& text) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < trace.size(); ++i)
            if (trace[i].find(text) != std::string::npos) out.push_back(trace[i]);
        return out;
    }

    std::vector<std::string> trace;
    std::size_t from = 0;
    GameApp game;

private:
    GameConfig traced(GameConfig config) {
        config.trace = true;
        config.trace_out = [this](const std::string& line) { trace.push_back(line); };
        return config;
    }
};

inline GameConfig file_config(const std::filesystem::path& file) {
    GameConfig config;
    config.prefs_file = file;
    return config;
}

}  // namespace nq::test
