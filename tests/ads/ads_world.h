#pragma once
// The whole game headless (GameWorld) with the ads objects placed the way the scene builders place
// them: the menu holds the ads manager, the coin panel, the link manager and the daily-bonus clock;
// the level end holds a stand-in level-end screen that takes the video reward.
#include "ads/ads_manager.h"
#include "ads/coin_reward.h"
#include "ads/reward_sink.h"
#include "content/ads_objects.h"
#include "session/saved_state.h"
#include "support/game_world.h"

namespace nq::test {

// Stands in for the level-end screen: counts the rewards it is paid.
struct FakeLevelEnd final : Behaviour, RewardSink {
    static inline Ref<FakeLevelEnd> Instance;
    int paid = 0;
    void on_create() override { Instance = this; }
    void AddCoin() override { ++paid; }
};

inline AdsSettings no_fill() {
    AdsSettings settings;
    settings.fill_rate = 0.0;
    return settings;
}

class AdsWorld : public GameWorld {
public:
    explicit AdsWorld(GameConfig config = {}) : GameWorld(std::move(config)) {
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

    AdsManager& manager() {
        EXPECT_TRUE(AdsManager::instance.alive());
        return *AdsManager::instance.get();
    }

    // The real seconds until `done` holds, or -1: ads keep to the real clock.
    double seconds_until(const std::function<bool()>& done, double limit = 10.0) {
        return GameWorld::seconds_until(done, limit, Clock::real);
    }
    void load(const char* scene) {
        engine().load_scene(scene);
        game.step(1);
    }

    void tap(glm::vec2 ref_pos) { tap_at(ref_pos); }
    void tap(const char* shown_object) { tap_on(shown_object); }

    std::string coin_text() {
        SceneObject* o = engine().find("TotalCashText");
        return o ? o->get<TextLabel>()->text : "(coin panel not shown)";
    }
    bool overlay_up() { return ads().draw_list().overlay.has_value(); }
};

}  // namespace nq::test
