/*
 * Translates between the store's saved window values and WindowOptions, once on opening and once
 * on keeping.
 */
#include "window_habits.h"

#include "session/saved_state.h"

namespace nq {

namespace {

constexpr int max_width = 7680, max_height = 4320;  // the largest --size takes

}  // namespace

WindowOptions remembered_window(const Options& o, const PrefStore& store) {
    WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    // Both sides must pass together: a remembered 1000x5000 fails on height alone, so the width is
    // dropped too and 1280x720 stays.
    if (!o.size_given) {
        const int sw = saved::read(store, saved::WindowWidth), sh = saved::read(store, saved::WindowHeight);
        // A size out of range (a stray value, a display since unplugged) falls back to the default.
        if (sw >= SdlWindow::min_width && sh >= SdlWindow::min_height && sw <= max_width && sh <= max_height) {
            w.width = sw;
            w.height = sh;
        }
    }
    // An explicit false from the command line also beats the store; of stored values only 1 means
    // full screen.
    w.fullscreen = o.fullscreen ? *o.fullscreen : saved::read(store, saved::WindowFullscreen) == 1;
    w.display = std::max(saved::read(store, saved::WindowDisplay), 0);
    return w;
}

void remember_window(PrefStore& store, const SdlWindow& window) {
    const bool full = window.fullscreen();
    saved::write(store, saved::WindowFullscreen, full ? 1 : 0);
    saved::write(store, saved::WindowDisplay, window.display());
    // Skipping the size in full screen leaves the last windowed size stored.
    if (!full) {
        const glm::ivec2 size = window.window_size();
        saved::write(store, saved::WindowWidth, size.x);
        saved::write(store, saved::WindowHeight, size.y);
    }
}

}  // namespace nq
