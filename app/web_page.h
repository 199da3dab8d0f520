#pragma once
// The page's side of the program, where it runs in a web browser: the browser paces the frames,
// and the store's folder lives in the browser's IndexedDB, copied there after every save and when
// the page is hidden or closed (the page's script does the latter). Elsewhere these do nothing.
#include "frame_loop.h"

#include <cstdint>

namespace nq {

#if defined(__EMSCRIPTEN__)
inline constexpr bool browser_paced = true;
#else
inline constexpr bool browser_paced = false;
#endif

// Gives the loop to the browser's frame callback and leaves the calling code for good (the page);
// elsewhere returns at once and the caller runs the loop.
void hand_to_browser(FrameLoop loop);

// After every frame: `saves` counts the store's saves that landed so far. A new one, or a few
// seconds gone by (the level's record is written as it plays), copies the store's folder to
// IndexedDB.
// The game as it stands is what the page's probe (nq_probe, for the browser tests) reads.
class GameApp;
void page_frame_done(GameApp& game, double seconds);

}  // namespace nq
