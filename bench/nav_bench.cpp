// Navigation costs on an airport-sized apron: building its mesh at level load, and one frame of
// twenty walkers.
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_mesh.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>

#include <random>
#include <stdexcept>

namespace {

using nq::NavGeometry;

// An island of 1500 m x 1000 m in 50 m ground squares, with 400 m x 300 m of apron between its
// runway and terminals: 20 buildings and 20 parked trucks stand on the apron. Only the apron is built.
NavGeometry airport_island() {
    NavGeometry g;
    for (int z = 0; z < 20; ++z) {
        for (int x = 0; x < 30; ++x) {
            g.add_ground_rect({-750.0f + 50.0f * x, -500.0f + 50.0f * z}, {-700.0f + 50.0f * x, -450.0f + 50.0f * z},
                              0.0f);
        }
    }
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(-180.0f, 180.0f), uz(-130.0f, 130.0f), yaw(0.0f, 90.0f);
    for (int i = 0; i < 20; ++i) g.add_box({ux(rng), 6.0f, uz(rng)}, {12.0f, 6.0f, 8.0f}, yaw(rng));  // buildings
    for (int i = 0; i < 20; ++i) g.add_box({ux(rng), 1.5f, uz(rng)}, {1.2f, 1.5f, 3.5f}, yaw(rng));   // trucks
    return g;
}

nq::NavBuildSettings apron_settings() {
    nq::NavBuildSettings s;
    s.area = nq::NavBox{{-200.0f, -5.0f, -150.0f}, {200.0f, 20.0f, 150.0f}};
    return s;
}

// Argument: threads (0: the machine's choice, 1: one core, as a browser build would have).
void BM_NavBuildApron(benchmark::State& state) {
    const NavGeometry g = airport_island();
    nq::NavBuildSettings s = apron_settings();
    s.threads = static_cast<int>(state.range(0));
    int polygons = 0;
    for (auto _ : state) {
        std::string error;
        auto mesh = nq::NavMesh::build(g, s, &error);
        if (!mesh) throw std::runtime_error(error);
        polygons = mesh->polygon_count();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polygons;
}
// Wall time: the tiles are built on up to eight threads.
BENCHMARK(BM_NavBuildApron)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Twenty walkers crossing the apron; each picks a new destination when it arrives and, like the
// path-finding walkers, repeats its destination every frame.
void BM_NavCrowdUpdate20(benchmark::State& state) {
    const auto mesh = nq::NavMesh::build(airport_island(), apron_settings());
    if (!mesh) throw std::runtime_error("no mesh");
    nq::NavCrowd crowd(*mesh);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> ux(-190.0f, 190.0f), uz(-140.0f, 140.0f);
    auto somewhere = [&] {
        for (;;) {
            if (auto p = mesh->nearest_point({ux(rng), 0.0f, uz(rng)})) return *p;
        }
    };
    struct Walker {
        nq::AgentId id;
        glm::vec3 goal;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < 20; ++i) walkers.push_back({crowd.add(somewhere(), {}), somewhere()});
    int arrivals = 0;
    for (auto _ : state) {
        for (Walker& w : walkers) {
            if (glm::distance(crowd.position(w.id), w.goal) < 0.5f) {
                w.goal = somewhere();
                ++arrivals;
            }
            crowd.set_destination(w.id, w.goal);
        }
        crowd.update(1.0f / 60.0f);
    }
    state.counters["arrivals"] = arrivals;  // walkers that got where they were going
}
BENCHMARK(BM_NavCrowdUpdate20)->Unit(benchmark::kMicrosecond);

}  // namespace
