#pragma once
// The whole game headless with the ads objects placed the way the scene builders place them:
// the menu holds the ads manager, the coin panel, the link manager and the daily-bonus clock; the
// level end holds a stand-in level-end screen that takes the video reward. Fixed 1/60 s frames;
// the real clock advances with them.
#include "ads/ads_manager.h"
#include "ads/coin_reward.h"
#include "ads/reward_sink.h"
#include "content/ads_objects.h"
#include "content/game_app.h"
#include "platform/ui/widgets.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace nq::test {

// Stands in for the level-end screen: counts the rewards it is paid.
struct FakeLevelEnd final : Behaviour, RewardSink {
    static inline Ref<FakeLevelEnd> Instance;
    int paid = 0;
    void on_create() override { Instance = this; }
    void AddCoin() override { ++paid; }
};

inline GameConfig prefs_file_config(const std::filesystem::path& file) {
    GameConfig config;
    config.prefs_file = file;
    return config;
}

inline AdsSettings no_fill() {
    AdsSettings settings;
    settings.fill_rate = 0.0;
    return settings;
}

class AdsWorld {
public:
    static constexpr float dt = 1.0f / 60.0f;

    explicit AdsWorld(GameConfig config = {}) : game(traced(std::move(config))) {
        Engine& e = game.engine();
        e.register_scene(0, "GameMenu", [](Engine& en) {
            SceneObject& canvas = en.create("MenuCanvas");
            canvas.add<Canvas>();
            make_ads_manager(en, canvas);
            make_coin_reward(en, canvas);
            make_url_manager(en);
            make_time_management(en);
        });
        e.register_scene(1, "GamePlay", [](Engine& en) { en.create("GamePlayCanvas").add<Canvas>(); });
        e.register_scene(2, "GameEnd", [](Engine& en) { en.create("LevelEnd").add<FakeLevelEnd>(); });
        set_level_end_reward_sink([]() -> RewardSink* { return FakeLevelEnd::Instance.get(); });
    }
    ~AdsWorld() { set_level_end_reward_sink({}); }

    Engine& engine() { return game.engine(); }
    PrefStore& store() { return game.store(); }
    AdsService& ads() { return game.ads().service(); }
    AdsManager& manager() {
        EXPECT_TRUE(AdsManager::instance.alive());
        return *AdsManager::instance.get();
    }

    // Steps whole frames covering `seconds` of real time.
    void run(double seconds) { game.step(static_cast<int>(std::lround(seconds * 60.0))); }
    // Steps until `done` holds; the real seconds it took, or -1 when it did not within `limit`.
    double seconds_until(const std::function<bool()>& done, double limit = 10.0) {
        const double start = engine().real_time();
        while (!done()) {
            if (engine().real_time() - start > limit) return -1.0;
            game.step(1);
        }
        return engine().real_time() - start;
    }
    void load(const char* scene) {
        engine().load_scene(scene);
        game.step(1);
    }

    void tap(glm::vec2 ref_pos) {
        engine().input().push_pointer({0, PointerPhase::down, ref_pos});
        engine().input().push_pointer({0, PointerPhase::up, ref_pos});
        game.step(1);
    }
    void tap(const char* shown_object) {
        SceneObject* o = engine().find(shown_object);
        ASSERT_NE(o, nullptr) << shown_object << " is not shown";
        game.ui().layout(engine());   // shown this frame: not laid out yet
        tap(widget_rect(*o).centre());
    }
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

    std::string coin_text() {
        SceneObject* o = engine().find("TotalCashText");
        return o ? o->get<TextLabel>()->text : "(coin panel not shown)";
    }
    bool overlay_up() { return ads().draw_list().overlay.has_value(); }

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

}  // namespace nq::test
