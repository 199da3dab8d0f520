#pragma once
#include "options.h"

#include <functional>

namespace nq {

class GameApp;
struct GameConfig;

// What a caller adds to the window's loop (the autopilot): a call once the game has started, and
// one before every frame, after the window's own input, that ends the loop by returning false.
struct WindowHooks {
    std::function<void(GameApp&)> started;
    std::function<bool(GameApp&)> before_frame;
    // A replay: the game's set-up, its first scene, and each frame run in place of the window's
    // input and clock (false ends the loop).
    std::function<void(GameConfig&)> configure;
    std::function<void(GameApp&)> start;
    std::function<bool(GameApp&)> run_frame;
};

// The exit status of a run whose --record file is incomplete (a write failed: a full disk, a file
// that takes no more).
constexpr int exit_recording_incomplete = 3;
// `status`, or exit_recording_incomplete when the run went well but its recording did not; the
// failure is named on standard error.
int with_recording_status(GameApp& game, int status);

// Plays in a window until the player quits (or --seconds / --frames run out, or a hook ends it).
// Exit status.
int run_window(const Options& options, const WindowHooks& hooks = {});
// A headless run's --screenshot: `game` as it stands drawn through a hidden window into the file
// (nothing without --screenshot). Exit status: 1 when no window or no file could be had.
int write_last_frame(GameApp& game, const Options& options, int quality);
// Headless run that renders only its last frame, into --screenshot, through a hidden window.
int render_last_frame_headless(const Options& options);
}  // namespace nq
