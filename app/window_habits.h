#pragma once
// The desktop window as the player left it last time: full screen or not, its size and its
// display, kept in the store beside the game's settings; --size, --fullscreen and --windowed
// override them for one run.
#include "options.h"

#include "platform/window/sdl_window.h"

namespace nq {

class PrefStore;

// The window to open: the command line's choices, else the remembered ones, else the defaults.
WindowOptions remembered_window(const Options& options, const PrefStore& store);
// Keeps the window's state for the next start (its size only while it is not full screen).
void remember_window(PrefStore& store, const SdlWindow& window);

}  // namespace nq
