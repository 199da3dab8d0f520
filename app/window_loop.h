#pragma once
#include "options.h"

namespace nq {
// Plays in a window until the player quits (or --seconds / --frames run out). Exit status.
int run_window(const Options& options);
// Headless run that renders only its last frame, into --screenshot, through a hidden window.
int render_last_frame_headless(const Options& options);
}  // namespace nq
