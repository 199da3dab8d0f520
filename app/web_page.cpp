#include "web_page.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#endif

namespace nq {

#if defined(__EMSCRIPTEN__)
namespace {

constexpr double kSyncEverySeconds = 2.0;   // how stale the copy in IndexedDB may grow mid-level

void browser_frame(void* arg) {
    auto* loop = static_cast<FrameLoop*>(arg);
    bool more = false;
    try {
        more = loop->next();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quendral: %s\n", e.what());
    }
    if (more) return;
    const int status = loop->status();
    emscripten_cancel_main_loop();
    delete loop;
    // The page shows why the game ended (a second tab on the save is refused this way).
    EM_ASM({ if (Module.nqEnded) Module.nqEnded($0); }, status);
}

}  // namespace

void hand_to_browser(FrameLoop loop) {
    auto* kept = new FrameLoop(std::move(loop));
    emscripten_set_main_loop_arg(browser_frame, kept, 0, 1);   // 0: the browser's own frame rate
}

void page_frame_done(std::uint64_t saves, double seconds) {
    static std::uint64_t synced_saves = 0;
    static double synced_at = 0.0;
    if (saves == synced_saves && seconds - synced_at < kSyncEverySeconds) return;
    synced_saves = saves;
    synced_at = seconds;
    EM_ASM({ if (Module.nqSyncStore) Module.nqSyncStore(); });
}
#else
void hand_to_browser(FrameLoop) {}
void page_frame_done(std::uint64_t, double) {}
#endif

}  // namespace nq
