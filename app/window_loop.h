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

// Plays in a window until the player quits (or --seconds / --frames run out, or a hook ends it).
// Exit status.
int run_window(const Options& options, const WindowHooks& hooks = {});
// Headless run that renders only its last frame, into --screenshot, through a hidden window.
int render_last_frame_headless(const Options& options);
}  // namespace nq
