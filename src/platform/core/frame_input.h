#pragma once
// Everything one frame takes from outside the game: its duration, the player's input, the device
// clock and trips to the background. The engine hands each frame's input to a tap before running
// it, so a session can be written down and played again exactly.
#include "platform/core/input_events.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace nq {

class Engine;

struct FrameInput {
    float dt = 0.0f;                      // real seconds the frame covers
    std::vector<AppEvent> app;            // background / foreground, in the order they came
    std::vector<PointerEvent> pointers;   // as they came
    std::vector<KeyEvent> keys;           // as they came
    GamepadState gamepad;                 // the state the frame reads
    std::optional<std::int64_t> wall_ms;  // the device clock set anew (unix milliseconds)

    bool quiet() const { return app.empty() && pointers.empty() && keys.empty() && !wall_ms; }
};

// Sees every frame: its input just before it runs and the engine just after.
class FrameTap {
public:
    virtual ~FrameTap() = default;
    virtual void on_frame_input(const Engine&, const FrameInput&) = 0;
    virtual void on_frame_end(Engine&) {}
};

}  // namespace nq
