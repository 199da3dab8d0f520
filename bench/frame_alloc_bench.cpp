// Heap allocations of one frame in steady play: each level of the real GamePlay scene is started,
// its first 20 s played (the level laid out, the plane started and climbing at full throttle),
// then the allocations of the next 10 s of frames are counted; then the same for building what a
// window draws. The game's own allocations go
// through operator new, counted here; Bullet's and SQLite's go through malloc and are not seen.
//
// Each benchmark names the call stack of the first allocation it counted (its label). With
// NQ_ALLOC_SITES=1 in the environment it keeps the stack of every counted allocation and prints
// each distinct stack with its count on standard error: the way to find what a frame allocates
// (file and line need a build with debug information, as the default preset's; =raw keeps the
// standard library's frames too).
#include "ads_overlay.h"
#include "driver/game_app.h"
#include "platform/core/input.h"
#include "platform/render/scene_frame_builder.h"
#include "session/game_p_u_i.h"
#include "session/saved_state.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<long> allocations{0};

// The call stacks of counted allocations, kept in fixed storage: keeping them must not allocate.
struct AllocSites {
    static constexpr int depth = 32;
    struct Site {
        std::array<void*, depth> frames{};
        int size = 0;
        long count = 0;
    };
    std::array<Site, 64> sites{};
    int used = 0;
    long lost = 0;  // allocations whose stack found no free slot
    std::atomic<bool> watching{false};
    bool every = false;  // every stack, or the first only
    std::mutex lock;
};
AllocSites alloc_sites;
thread_local bool in_site = false;  // backtrace() itself may come back into operator new

void note_site() {
    if (!alloc_sites.watching.load(std::memory_order_relaxed) || in_site) return;
    in_site = true;
    std::array<void*, AllocSites::depth + 2> frames{};
    const int n = backtrace(frames.data(), static_cast<int>(frames.size()));
    {
        std::lock_guard<std::mutex> hold(alloc_sites.lock);
        // The first two frames are this function and operator new.
        const int skip = n > 2 ? 2 : 0;
        const int size = n - skip;
        bool found = false;
        for (int i = 0; i < alloc_sites.used && !found; ++i) {
            AllocSites::Site& s = alloc_sites.sites[static_cast<std::size_t>(i)];
            if (s.size == size &&
                std::memcmp(s.frames.data(), frames.data() + skip, sizeof(void*) * static_cast<std::size_t>(size)) ==
                    0) {
                ++s.count;
                found = true;
            }
        }
        if (!found && alloc_sites.used < static_cast<int>(alloc_sites.sites.size())) {
            AllocSites::Site& s = alloc_sites.sites[static_cast<std::size_t>(alloc_sites.used++)];
            std::memcpy(s.frames.data(), frames.data() + skip, sizeof(void*) * static_cast<std::size_t>(size));
            s.size = size;
            s.count = 1;
        } else if (!found) {
            ++alloc_sites.lost;
        }
        if (!alloc_sites.every) alloc_sites.watching = false;
    }
    in_site = false;
}

void* counted_new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    note_site();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return counted_new(size); }
void* operator new[](std::size_t size) { return counted_new(size); }
// g++ takes the replaced operator new for the library one and warns that free() does not match it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// One frame of a stack as names "function (file:line)", innermost first: several where the
// compiler inlined calls into it; "library!symbol" outside the program. addr2line names the
// program's own frames (its static functions too, unlike dladdr).
std::vector<std::string> frame_names(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return {"?"};
    // A return address points after the call: one byte back is inside the calling line.
    const auto offset =
        reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&frame_names), &self) || self.dli_fbase != info.dli_fbase) {
        const char* slash = std::strrchr(info.dli_fname, '/');
        return {std::string(slash ? slash + 1 : info.dli_fname) + "!" + (info.dli_sname ? info.dli_sname : "?")};
    }
    // The program by its process id: /proc/self would be addr2line's own.
    char command[128];
    std::snprintf(command, sizeof(command), "addr2line -C -f -i -s -e /proc/%ld/exe 0x%zx 2>/dev/null",
                  static_cast<long>(getpid()), static_cast<std::size_t>(offset));
    std::vector<std::string> out;
    if (FILE* p = popen(command, "r")) {
        char line[1024];
        // Two lines a function: its name, then its file and line.
        for (bool name = true; std::fgets(line, sizeof(line), p); name = !name) {
            line[std::strcspn(line, "\n")] = '\0';
            if (name)
                out.emplace_back(line);
            else if (std::strncmp(line, "??", 2) != 0 && !out.empty())
                out.back() += " (" + std::string(line) + ")";
        }
        pclose(p);
    }
    if (out.empty()) out.emplace_back("?");
    return out;
}

// The frames of a stack, innermost first, joined by " <- "; the allocator's and the standard
// library's own frames are left out unless NQ_ALLOC_SITES=raw.
std::string stack_text(const AllocSites::Site& s, int frames) {
    const char* mode = std::getenv("NQ_ALLOC_SITES");
    const bool raw = mode && std::strcmp(mode, "raw") == 0;
    auto library = [](const std::string& name) {
        for (const char* prefix : {"libstdc++", "libc.so", "operator new", "std::", "void std::", "__gnu_cxx::"})
            if (name.rfind(prefix, 0) == 0) return true;
        return false;
    };
    std::string out;
    int shown = 0;
    for (int i = 0; i < s.size && shown < frames; ++i)
        for (const std::string& name : frame_names(s.frames[static_cast<std::size_t>(i)])) {
            if (shown >= frames || (!raw && library(name))) continue;
            out += (out.empty() ? "" : " <- ") + name;
            ++shown;
        }
    return out;
}

// Starts watching the allocations that follow (every one or the first, as the environment says).
void watch_sites() {
    static const bool every = [] {
        void* warm[4];
        backtrace(warm, 4);  // its first call loads the unwinder, which allocates
        const char* v = std::getenv("NQ_ALLOC_SITES");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    std::lock_guard<std::mutex> hold(alloc_sites.lock);
    alloc_sites.used = 0;
    alloc_sites.lost = 0;
    alloc_sites.every = every;
    alloc_sites.watching = true;
}

// Stops watching; labels the benchmark with the first site and, in the every-site mode, prints
// every site with its count.
void report_sites(benchmark::State& state, const char* what) {
    alloc_sites.watching = false;
    std::lock_guard<std::mutex> hold(alloc_sites.lock);
    if (alloc_sites.used == 0) return;
    state.SetLabel("first allocation: " + stack_text(alloc_sites.sites[0], 3));
    if (!alloc_sites.every) return;
    std::fprintf(stderr, "allocation sites of %s:\n", what);
    for (int i = 0; i < alloc_sites.used; ++i) {
        const AllocSites::Site& s = alloc_sites.sites[static_cast<std::size_t>(i)];
        std::fprintf(stderr, "  %ld x %s\n", s.count, stack_text(s, 8).c_str());
    }
    if (alloc_sites.lost) std::fprintf(stderr, "  %ld more at sites not kept\n", alloc_sites.lost);
}

}  // namespace

namespace nq {
namespace {

constexpr float dt = 1.0f / 60.0f;
constexpr int warm_frames = 20 * 60;
constexpr int counted_frames = 10 * 60;

// As the program runs the game: its log lines go to a sink (the program's is standard error).
GameConfig as_the_program_runs() {
    GameConfig config;
    config.log_out = [](const std::string&) {};
    return config;
}

// The level with plane 3 selected, its goal confirmed, the plane started up and the throttle held open.
void start_flying(GameApp& app, int mode, int level) {
    saved::write(app.store(), saved::SelectMode, mode);
    saved::write(app.store(), saved::SelectLevel, level);
    saved::write(app.store(), saved::SelectIem, 3);
    app.start("GamePlay");
    // Mode 1 level 1 is walked from its start, not flown: the flight's buttons and held
    // throttle would end it within seconds.
    if (mode == 1 && level == 1) return;
    for (GamePUI* ui : app.engine().find_all<GamePUI>()) {
        ui->PressOk();
        ui->pressDoor();
        ui->pressPressure();
        ui->pressStart();
    }
    app.engine().input().push_key({Key::shift, true});
}

// Plays `warm` frames of the level, then counts the allocations of up to counted_frames more
// while it stays in play; `frames` says how many were counted.
long count_play(benchmark::State& state, int mode, int level, int warm, int& frames, int most = counted_frames) {
    GameApp app{as_the_program_runs()};
    start_flying(app, mode, level);
    for (int i = 0; i < warm && app.engine().scene_name() == "GamePlay"; ++i) app.step(1, dt);
    watch_sites();
    const long before = allocations.load();
    for (frames = 0; frames < most && app.engine().scene_name() == "GamePlay"; ++frames) app.step(1, dt);
    const long counted = allocations.load() - before;
    alloc_sites.watching = false;
    report_sites(state, ("play of mode " + std::to_string(mode) + " level " + std::to_string(level)).c_str());
    return counted;
}

void BM_FrameAllocations(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    long counted = 0;
    int frames = 0;
    for (auto _ : state) {
        counted = count_play(state, mode, level, warm_frames, frames);
        // A level over sooner (mode 1 level 1 with the throttle held) is counted in the middle
        // third of its play: laid out, and not yet ending.
        if (frames < counted_frames) {
            int played = 0;
            count_play(state, mode, level, 0, played, warm_frames + counted_frames);
            counted = count_play(state, mode, level, played / 3, frames, played / 3);
        }
    }
    if (frames < 60) state.SkipWithError("the level was over before a second of steady play");
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(counted) / frames : 0.0;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_FrameAllocations)
    ->ArgNames({"mode", "level"})
    ->ArgsProduct({{1, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same for what a window adds to each frame before GL: the UI laid out for the screen and
// the scene turned into a RenderFrame (kept from frame to frame, as the window loop keeps it).
void BM_FrameBuildAllocations(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    long counted = 0;
    int frames = 0;
    for (auto _ : state) {
        GameApp app{as_the_program_runs()};
        app.ui().set_viewport({1280.0f, 720.0f});
        start_flying(app, mode, level);
        SceneFrameBuilder builder;
        RenderFrame frame;
        const AdsOverlay ads(app.ads().service());
        for (int i = 0; i < warm_frames; ++i) {
            app.step(1, dt);
            app.ui().layout(app.engine());
            builder.build(app.engine(), app.ui(), &ads, 1, frame);
        }
        watch_sites();
        alloc_sites.watching = false;
        for (frames = 0; frames < counted_frames && app.engine().scene_name() == "GamePlay"; ++frames) {
            app.step(1, dt);
            alloc_sites.watching = alloc_sites.every || alloc_sites.used == 0;  // the build's own only
            const long before = allocations.load();
            app.ui().layout(app.engine());
            builder.build(app.engine(), app.ui(), &ads, 1, frame);
            counted += allocations.load() - before;
            alloc_sites.watching = false;
        }
        report_sites(state,
                     ("the frame built for mode " + std::to_string(mode) + " level " + std::to_string(level)).c_str());
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(counted) / frames : 0.0;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_FrameBuildAllocations)
    ->ArgNames({"mode", "level"})
    ->Args({1, 1})
    ->Args({2, 9})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nq
