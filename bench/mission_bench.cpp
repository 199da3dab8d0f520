// Cost of one frame of a busy flight level: physics (the plane through its rings, trucks, crew,
// triggers and obstacles), navigation and every mission behaviour, headless. And the cost of
// building that level's navigation mesh when the scene loads.
#include "content/mission_objects.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/pref_store.h"
#include "session/saved_state.h"

#include <benchmark/benchmark.h>

#include <glm/trigonometric.hpp>

#include <cmath>
#include <memory>
#include <random>

namespace {

using namespace nq;

constexpr float dt = 1.0f / 60.0f;
constexpr float lap_radius = 300.0f;
constexpr float plane_speed = 60.0f;  // world units per second: a ring every 2.6 s
constexpr int ring_count = 12;

// Flies a level circle through the rings, as the flight model would move the plane.
struct Circuit final : Behaviour {
    float angle = 0.0f;
    void on_frame(float step) override {
        angle += plane_speed / lap_radius * step;
        object().set_position({lap_radius * std::cos(angle), 60.0f, lap_radius * std::sin(angle)});
        object().set_euler_angles({0.0f, -glm::degrees(angle), 0.0f});
    }
};

void busy_level(Engine& e) {
    // The island, its apron with hangars and terminals on it, the sea around.
    add_ground(e, {0, 0, 0}, {1600, 4, 1200}, false);
    add_ground(e, {0, 0.05f, 0}, {400, 1, 300}, true);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> ux(-180.0f, 180.0f), uz(-130.0f, 130.0f);
    for (int i = 0; i < 20; ++i) {
        SceneObject& b = e.create("building");
        b.set_position({ux(rng), 6.0f, uz(rng)});
        b.add<Collider>().set_box({24, 12, 16});
    }
    for (int i = 0; i < 6; ++i) add_hurdle(e, {ux(rng), 0, uz(rng)}, {3, 4, 3});
    add_sea(e, {0, 0, 0}, {6000, 6000});

    SceneObject& plane = e.create("airplane");
    plane.add<Circuit>();
    Player& player = make_player(plane, {12, 3, 14});
    player.air_camera = e.create("air camera");
    for (int i = 0; i < ring_count; ++i) {
        const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / ring_count;
        add_checkpoint_ring(e, {lap_radius * std::cos(a), 60.0f, lap_radius * std::sin(a)}, -glm::degrees(a), 10.0f);
    }

    // Ten walkers: crew on foot, airport traffic, and passengers steered over the mesh.
    const std::vector<glm::vec3> loop = {{-60, 0, -40}, {60, 0, -40}, {60, 0, 40}, {-60, 0, 40}};
    for (int i = 0; i < 4; ++i) {
        SceneObject& crew = e.create("crew");
        crew.set_position({-60.0f + 10.0f * i, 0, -40});
        make_char_walk(crew, add_waypoints(e, "crew walk", loop), 1.5f);
    }
    for (int i = 0; i < 3; ++i) {
        SceneObject& tug = e.create("tug");
        tug.add<RigidBody>().kinematic = true;
        tug.add<Collider>().set_box({2, 1.5f, 3});
        make_path_follower(tug, add_waypoints(e, "tug route", loop));
    }
    for (int i = 0; i < 3; ++i) {
        SceneObject& pax = e.create("passenger");
        pax.set_position({-150.0f + 20.0f * i, 0.05f, 100});
        make_path_follower2(pax, add_waypoints(e, "pax route", {{-150, 0, 100}, {150, 0, 100}, {150, 0, -100}}), 1.8f);
    }
    // Five service trucks on long drives round the apron, wheels turning.
    for (int i = 0; i < 5; ++i) {
        SceneObject& truck = e.create("truck");
        truck.add<RigidBody>().kinematic = true;
        truck.add<Collider>().set_box({2.5f, 2.5f, 6});
        std::vector<ObjectHandle> wheels;
        for (int w = 0; w < 4; ++w) wheels.emplace_back(&e.create("wheel", &truck));
        std::vector<glm::vec3> route;
        for (int k = 0; k < 40; ++k) route.push_back({k % 2 ? 180.0f : -180.0f, 0, -120.0f + 6.0f * k + i});
        make_truck_anim(truck, add_waypoints(e, "truck route", route), wheels, i % 2 == 0);
    }
    // Props and the cloud field overhead.
    make_rotator(e.create("windsock"), AnimationCurve::constant(1.0f), 2.0f);
    make_spinner(e.create("radar"), {0, 3, 0});
    CloudFieldSettings clouds;
    clouds.start = {-500, 0, -500};
    clouds.end = {500, 0, 500};
    clouds.density = 10.0f;
    make_cloud_field(e, clouds);
}

struct Level {
    std::unique_ptr<PrefStore> store = PrefStore::in_memory();
    Engine engine;
    PhysicsSystem physics;
    NavSystem nav;

    Level() {
        engine.set_prefs(store.get());
        engine.add_system(&physics);
        engine.add_system(&nav);
        saved::write(*store, saved::SelectMode, 2);
        saved::write(*store, saved::SelectLevel, 4);
        engine.register_scene(1, "GamePlay", busy_level);
        engine.load_scene_now(1);
        engine.frame(dt);
    }
};

void BM_MissionFrameBusyLevel(benchmark::State& state) {
    auto level = std::make_unique<Level>();
    int frames = 0;
    for (auto _ : state) {
        // A new lap gets a fresh level, so every lap flies through all twelve rings.
        if (++frames == static_cast<int>(6.2831853f * lap_radius / plane_speed / dt)) {
            state.PauseTiming();
            level = std::make_unique<Level>();
            frames = 0;
            state.ResumeTiming();
        }
        level->engine.frame(dt);
    }
    state.counters["bodies"] = static_cast<double>(level->physics.body_count());
    state.counters["agents"] = level->nav.agent_count();
    state.counters["objects"] = static_cast<double>(level->engine.object_count());
}
BENCHMARK(BM_MissionFrameBusyLevel)->Unit(benchmark::kMicrosecond);

// Argument: threads (0: the machine's choice, 1: one core).
void BM_MissionLevelNavBuild(benchmark::State& state) {
    Level level;
    level.nav.settings.threads = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(level.nav.build(level.engine));
    state.counters["polygons"] = level.nav.mesh() ? level.nav.mesh()->polygon_count() : 0;
}
BENCHMARK(BM_MissionLevelNavBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
