// The first GamePlay load of a run: the island, its colliders and the crew's navigation mesh built
// from nothing, as when the player first presses Play. Later loads reuse what the first one built,
// so each run here is a fresh process (forked); the parent times nothing but reads the child's
// figures.
#include "driver/game_app.h"
#include "session/game_manager.h"
#include "session/saved_state.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace nq {
namespace {

struct FirstLoad {
    double build_ms = 0.0;        // the scene build, up to its set-up steps
    double first_frame_ms = 0.0;  // the first frame: the physics bodies made, the first step
    double nav_ms = 0.0;          // of the build: the crew's navigation mesh
};

// Runs in the child: a whole game made, mode 1 level 1 chosen, then the load and one frame timed.
FirstLoad time_first_load() {
    using clock = std::chrono::steady_clock;
    GameApp app{GameConfig{}};
    saved::write(app.store(), saved::SelectMode, 1);
    saved::write(app.store(), saved::SelectLevel, 1);
    const auto t0 = clock::now();
    app.start("GamePlay");
    const auto t1 = clock::now();
    app.step(1);
    const auto t2 = clock::now();
    if (!GameManager::Instance.get()) throw std::runtime_error("GamePlay has no GameManager");
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(),
            std::chrono::duration<double, std::milli>(t2 - t1).count(), app.nav().last_build_ms()};
}

FirstLoad first_load_in_child() {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(fds[0]);
        int status = 0;
        try {
            const FirstLoad f = time_first_load();
            if (write(fds[1], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) status = 1;
        } catch (...) {
            status = 1;
        }
        _exit(status);
    }
    close(fds[1]);
    FirstLoad f;
    const ssize_t got = read(fds[0], &f, sizeof f);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != static_cast<ssize_t>(sizeof f) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the first load failed in its process");
    return f;
}

// Manual time: the load and its first frame; the counters split them.
void BM_FirstGameplayLoad(benchmark::State& state) {
    double build = 0.0, frame = 0.0, nav = 0.0;
    for (auto _ : state) {
        const FirstLoad f = first_load_in_child();
        state.SetIterationTime((f.build_ms + f.first_frame_ms) / 1000.0);
        build += f.build_ms;
        frame += f.first_frame_ms;
        nav += f.nav_ms;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = build / n;
    state.counters["first_frame_ms"] = frame / n;
    state.counters["nav_ms"] = nav / n;
}
BENCHMARK(BM_FirstGameplayLoad)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace nq
