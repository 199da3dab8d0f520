// One physics step of a small airport: a 2 km² terrain mesh, 40 buildings, 30 checkpoint rings,
// the sea as one trigger, five crates and the player's kinematic plane.
#include "platform/physics/physics_world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

// Counts our own heap allocations (Bullet's go through malloc and are not seen), to show that a
// step in steady state allocates nothing.
namespace {
std::atomic<long> allocations{0};
}
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// g++ takes the replaced operator new for the library one and warns that free() does not match it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace nq;

constexpr float dt = 1.0f / 60.0f;
constexpr float circuit_radius = 500.0f;  // metres; the rings stand on this circle
constexpr float altitude = 60.0f;

float terrain_height(float x, float z) { return 5.0f * std::sin(x / 150.0f) * std::cos(z / 170.0f); }

BodyDesc terrain() {
    const int cells = 64;
    const float half = 707.0f;  // 1414 m square: 2 km²
    const float size = 2.0f * half / cells;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float x = -half + size * static_cast<float>(i), z = -half + size * static_cast<float>(j);
            vertices.push_back({x, terrain_height(x, z), z});
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const auto a = static_cast<std::uint32_t>(j * (cells + 1) + i), b = a + 1, c = a + cells + 1, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    BodyDesc desc;
    desc.shapes = {ShapeDesc::mesh(std::move(vertices), std::move(indices))};
    return desc;
}

BodyDesc box(glm::vec3 half, glm::vec3 position, BodyKind kind, bool trigger = false) {
    BodyDesc desc;
    desc.shapes = {ShapeDesc::box(half)};
    desc.kind = kind;
    desc.trigger = trigger;
    desc.position = position;
    return desc;
}

// Facing along the circle at angle a (counter-clockwise seen from above).
glm::quat heading(float a) { return glm::angleAxis(-a, glm::vec3(0, 1, 0)); }
glm::vec3 on_circuit(float a, float y) { return {circuit_radius * std::cos(a), y, circuit_radius * std::sin(a)}; }

struct Airport {
    PhysicsWorld world;
    BodyId plane = 0;
    std::vector<BodyId> crates;
    float angle = 0.0f;
    long entries = 0;

    Airport() {
        world.add(terrain());
        world.add(box({800, 5, 800}, {0, -8, 0}, BodyKind::static_body, true));  // the sea
        for (int i = 0; i < 40; ++i) {
            const float x = -200.0f + 40.0f * static_cast<float>(i % 10),
                        z = (i < 20 ? -60.0f : 60.0f) + (i % 2) * 25.0f;
            world.add(box({12, 8, 9}, {x, terrain_height(x, z) + 8.0f, z}, BodyKind::static_body));
        }
        for (int i = 0; i < 30; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 30.0f;
            BodyDesc ring;
            // A thin disc across the path: the cylinder's axis (local Y) turned along the circle.
            ring.shapes = {ShapeDesc::cylinder(6.0f, 1.0f)};
            ring.shapes[0].rotation = glm::angleAxis(1.5707963f, glm::vec3(1, 0, 0));
            ring.trigger = true;
            ring.position = on_circuit(a, altitude);
            ring.rotation = heading(a);
            world.add(ring);
        }
        for (int i = 0; i < 5; ++i) {
            const float x = 30.0f + 3.0f * static_cast<float>(i), z = 10.0f;
            crates.push_back(world.add(box(glm::vec3(0.6f), {x, terrain_height(x, z) + 1.0f, z}, BodyKind::dynamic)));
        }
        BodyDesc aircraft;
        aircraft.kind = BodyKind::kinematic;
        aircraft.shapes = {ShapeDesc::box({0.8f, 0.8f, 5.0f}), ShapeDesc::box({6.0f, 0.15f, 1.2f}),
                           ShapeDesc::box({2.0f, 0.1f, 0.6f})};
        aircraft.shapes[1].offset = {0, 0, 0.5f};
        aircraft.shapes[2].offset = {0, 0.4f, -4.5f};
        aircraft.position = on_circuit(0.0f, altitude);
        plane = world.add(aircraft);
    }

    // The plane flies the circuit at `speed`, at `height` above sea level.
    void fly(float speed, float height) {
        angle += speed * dt / circuit_radius;
        world.set_pose(plane, on_circuit(angle, height), heading(angle));
        for (const ContactEvent& e : world.step(dt)) entries += e.trigger;
    }
};

void report_allocations(benchmark::State& state, long before) {
    state.counters["allocs_per_step"] = static_cast<double>(allocations - before) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// Cruising through the rings at 60 m/s; the crates have fallen asleep.
void BM_AirportStep(benchmark::State& state) {
    Airport airport;
    for (int n = 0; n < 600; ++n) airport.fly(60.0f, altitude);
    airport.entries = 0;
    const long allocated = allocations;
    for (auto _ : state) airport.fly(60.0f, altitude);
    report_allocations(state, allocated);
    // A lap is 3142 m, 52 s at 60 m/s: 30 rings in 3142 steps when every ring is entered.
    state.counters["rings_per_lap"] = static_cast<double>(airport.entries) * 3142.0 /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_AirportStep)->Unit(benchmark::kMicrosecond);

// The busy case: the plane skims the terrain (a ground contact to measure every step) and the
// crates are thrown up again every second, so they never sleep.
void BM_AirportStepBusy(benchmark::State& state) {
    Airport airport;
    int frame = 0;
    auto busy_step = [&] {
        if (frame++ % 60 == 0)
            for (BodyId crate : airport.crates) airport.world.apply_impulse(crate, {0.0f, 8.0f, 0.0f}, {0.1f, 0, 0});
        const glm::vec3 p = on_circuit(airport.angle, 0.0f);
        airport.fly(20.0f, terrain_height(p.x, p.z) + 0.7f);
    };
    for (int n = 0; n < 600; ++n) busy_step();
    const long allocated = allocations;
    for (auto _ : state) busy_step();
    report_allocations(state, allocated);
}
BENCHMARK(BM_AirportStepBusy)->Unit(benchmark::kMicrosecond);

}  // namespace
