#pragma once
// A gameplay scene for the mission objects: the engine with real physics and navigation, an
// in-memory preference store, the flight session's controller (hidden: only its commands, objects
// and the shipped level table are used) and an empty level-end scene whose load the tests watch for.
#include "content/gameplay/level_data.h"
#include "content/mission_objects.h"
#include "mission/session_link.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/pref_store.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace nq::test {

inline constexpr float frame_dt = 1.0f / 60.0f;

// Moves its object by a fixed velocity every frame, as a flight or driving model would.
struct Mover final : Behaviour {
    glm::vec3 velocity{0.0f};
    void on_frame(float dt) override { object().set_position(object().position() + velocity * dt); }
};

struct MissionScene : ::testing::Test {
    std::unique_ptr<PrefStore> store = PrefStore::in_memory();
    Engine engine;
    PhysicsSystem physics;
    NavSystem nav;
    std::function<void(Engine&)> level;
    GameManager* gm = nullptr;

    MissionScene() {
        engine.set_prefs(store.get());
        engine.add_system(&physics);
        engine.add_system(&nav);
        engine.register_scene(1, "GamePlay", [this](Engine& e) {
            make_session(e);
            if (level) level(e);
        });
        engine.register_scene(2, "GameEnd", [](Engine&) {});
        // Class-wide values outlive scenes, and tests.
        GameManager::LevelCompleted = false;
        GameManager::levelCheckPoint = 0;
        GameManager::TotalCheckPoints = 0;
        GameManager::Instance = {};
    }

    void select(int mode, int lvl, int plane = 0) {
        saved::write(*store, saved::SelectMode, mode);
        saved::write(*store, saved::SelectLevel, lvl);
        saved::write(*store, saved::SelectIem, plane);
    }
    void goal(int checkpoints) {
        GameManager::levelCheckPoint = checkpoints;
        GameManager::TotalCheckPoints = checkpoints;
    }

    void play(std::function<void(Engine&)> builder) {
        level = std::move(builder);
        engine.load_scene_now(1);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.frame(frame_dt);
    }
    void run(double seconds) { step(static_cast<int>(std::lround(seconds / frame_dt))); }
    // Steps until `done` holds after a frame; the game time then, or -1 after max_seconds.
    double run_until(const std::function<bool()>& done, double max_seconds = 60.0) {
        const double end = engine.time() + max_seconds;
        while (engine.time() < end) {
            step();
            if (done()) return engine.time();
        }
        return -1.0;
    }
    bool at_level_end() const { return engine.scene() == static_cast<int>(saved::SceneId::GameEnd); }

    SceneObject& obj(const char* name) {
        for (SceneObject* o : engine.objects())
            if (o->name() == name) return *o;
        ADD_FAILURE() << "no object " << name;
        return engine.missing_object();
    }
    int coins() const { return saved::read(*store, saved::TotalCoins); }
    int cash() const { return saved::read(*store, saved::TotalCash); }

private:
    void make_session(Engine& e) {
        SceneObject& root = e.create("GameManager");
        root.hide();  // its own steps are the session's business, not these tests'
        gm = &root.add<GameManager>();
        gm->levelTable = level_table(builtin_level_layouts());
        GameManager::Instance = Ref<GameManager>(gm);
        gm->CoinText = Ref<TextLabel>(&e.create("CoinText").add<TextLabel>());
        gm->AirpalneJoyStick = e.create("AirpalneJoyStick");
        gm->AirplaneBar = e.create("AirplaneBar");
        gm->Robot = e.create("Robot figure");
        gm->RobotCamera = e.create("RobotCamera");
        for (const char* name : {"robot left", "robot right", "robot walk"})
            gm->RobotControllerButton.emplace_back(&e.create(name));
        SceneObject& parked = e.create("Level1StaticPlane");
        parked.hide();
        gm->Level1StaticPlane.emplace_back(&parked);
    }
};

}  // namespace nq::test
