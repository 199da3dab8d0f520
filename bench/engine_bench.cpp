// One engine frame with 10,000 behaviours stepping and 1,000 deferred calls pending.
#include "platform/core/engine.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner final : nq::Behaviour {
    float angle = 0.0f;
    // At the 1/60 s frames used below, each call adds 1.5 to the angle.
    void on_frame(float dt) override { angle += dt * 90.0f; }
};

struct Waiter final : nq::Behaviour {
    int fired = 0;
    void ping() { ++fired; }
};

void BM_FrameWith10kBehavioursAnd1kDeferred(benchmark::State& state) {
    nq::Engine engine;
    std::vector<Waiter*> waiters;
    // The builder keeps pointers to the waiters so that the calls can be deferred once the scene
    // is loaded, outside the timed loop.
    engine.register_scene(0, "Bench", [&](nq::Engine& e) {
        for (int i = 0; i < 10000; ++i) e.create("spinner").add<Spinner>();
        for (int i = 0; i < 1000; ++i) waiters.push_back(&e.create("waiter").add<Waiter>());
    });
    engine.load_scene_now(0);
    // Far in the future: pending every frame, never due.
    for (auto* w : waiters) w->defer("ping", 1e6, &Waiter::ping);
    for (auto _ : state) engine.frame(1.0f / 60.0f);
    state.counters["pending"] = static_cast<double>(engine.pending_calls().size());
}
BENCHMARK(BM_FrameWith10kBehavioursAnd1kDeferred)->Unit(benchmark::kMicrosecond);

// Times queuing and firing together: each iteration defers 100 calls on one waiter, then runs the
// frame in which they fall due.
void BM_DeferredCallsFallingDue(benchmark::State& state) {
    nq::Engine engine;
    Waiter* w = nullptr;
    engine.register_scene(0, "Bench", [&](nq::Engine& e) { w = &e.create("waiter").add<Waiter>(); });
    // Runs the builder that sets w, so it must come before the loop dereferences it.
    engine.load_scene_now(0);
    for (auto _ : state) {
        // The 0.001 delay is shorter than the 1/60 (about 0.0167) frame, so one frame is enough
        // and no backlog builds up between iterations.
        for (int i = 0; i < 100; ++i) w->defer("ping", 0.001, &Waiter::ping);
        engine.frame(1.0f / 60.0f);
    }
    // Counts calls, not frames, so the reported rate is deferred calls per second.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DeferredCallsFallingDue)->Unit(benchmark::kMicrosecond);

}  // namespace
