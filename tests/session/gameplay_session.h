#pragma once
// A flight session on the real "GamePlay" scene, headless, stepped in fixed 1/60 s frames.
#include "driver/game_app.h"
#include "content/gameplay/gameplay_scene.h"
#include "platform/core/scene_object.h"
#include "session/game_manager.h"
#include "session/game_p_u_i.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

#include <string>

namespace nq::test {

struct Selection {
    int mode = 1;
    int level = 1;
    int plane = 0;
    int weather = 0;
};

inline constexpr float frame_dt = 1.0f / 60.0f;

class GameplaySession : public ::testing::Test {
protected:
    GameApp app{GameConfig{}};

    Engine& engine() { return app.engine(); }
    PrefStore& store() { return app.store(); }

    void select(const Selection& s) {
        saved::write(store(), saved::SelectMode, s.mode);
        saved::write(store(), saved::SelectLevel, s.level);
        saved::write(store(), saved::SelectIem, s.plane);
        saved::write(store(), saved::GameType, s.weather);
    }

    // Stores the selection and loads the scene: its creation and set-up steps have run on return.
    void start(const Selection& s) {
        select(s);
        engine().log().start_capture();
        app.start("GamePlay");
        ASSERT_TRUE(GameManager::Instance.alive());
    }

    GameManager& gm() { return *GameManager::Instance.get(); }
    GamePUI& pui() { return *engine().find_all<GamePUI>().front(); }

    void frames(int n, float dt = frame_dt) { app.step(n, dt); }
    // Frames until `s` more seconds of game time have passed (never while paused).
    void seconds(double s) { app.run_for(s); }

    static bool shown(const ObjectHandle& h) { return h.alive() && h.get()->shown(); }
    static bool shown(const std::vector<ObjectHandle>& list, int i) { return shown(list.at(static_cast<size_t>(i))); }
    static std::string text(const Ref<TextLabel>& label) { return label.alive() ? label.get()->text : "(gone)"; }

    // A finger down and up on the centre of an object's widget, as laid out now; one frame.
    void tap(const ObjectHandle& h) {
        app.ui().layout(engine());
        const glm::vec2 at = h.get()->get<Widget>()->rect.centre();
        engine().input().push_pointer({0, PointerPhase::down, at});
        engine().input().push_pointer({0, PointerPhase::up, at});
        frames(1);
    }
    void tap(const Ref<Button>& b) { tap(b.object()); }

    // Waits for the goal to be typed and its OK button to show, then taps it.
    void confirm_goal() {
        for (int i = 0; i < 60 * 10 && !shown(gm().okBtn); ++i) frames(1);
        ASSERT_TRUE(shown(gm().okBtn)) << "the OK button never came";
        tap(gm().okBtn);
    }

    // The obstacle among a mode-1 level's objects (level 6: the plane the tanker drives to); null if none.
    SceneObject* level_hurdle(int level) {
        SceneObject* hurdle = nullptr;
        for (SceneObject* o : gm().mode1Level.at(static_cast<std::size_t>(level - 1)).get()->children())
            if (o->tag() == "hurdle") hurdle = o;
        return hurdle;
    }

    int log_count(const std::string& line) {
        int n = 0;
        for (const auto& l : app.engine().log().captured()) n += l == line;
        return n;
    }
};

}  // namespace nq::test
