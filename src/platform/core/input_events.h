#pragma once
// Raw input as the window backend delivers it, before the UI or the vehicles read it.
// Positions are window pixels, origin top-left; the UI maps them to its reference resolution.
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>

namespace nq {

enum class PointerPhase : std::uint8_t {
    down,  // finger touched / mouse button pressed
    move,  // finger or pressed mouse moved
    up,    // finger lifted / mouse button released (also on cancel)
};

struct PointerEvent {
    int id = 0;  // stable per finger while it is down; the mouse is id 0
    PointerPhase phase = PointerPhase::down;
    glm::vec2 pos{0.0f};  // window pixels
};

// The keys the game knows. The letters after tab only mean something once the player binds a
// control to one (the keys card); a replay names keys by this order's names, so new keys go last.
enum class Key : std::uint8_t {
    none,
    left,
    right,
    up,
    down,
    w,
    a,
    s,
    d,
    q,
    e,
    space,
    shift,
    ctrl,
    escape,
    enter,
    f11,
    p,
    c,
    tab,
    b,
    f,
    g,
    h,
    i,
    j,
    k,
    l,
    m,
    n,
    o,
    r,
    t,
    u,
    v,
    x,
    y,
    z,
    count,
};

struct KeyEvent {
    Key key = Key::none;
    bool down = true;
};

// A snapshot of the first connected game controller; all zero when none is connected.
struct GamepadState {
    bool connected = false;
    glm::vec2 left_stick{0.0f};  // x right, y up, each in [-1, 1]
    glm::vec2 right_stick{0.0f};
    float left_trigger = 0.0f;  // [0, 1]
    float right_trigger = 0.0f;
    bool a = false, b = false, x = false, y = false, start = false;
};

// The gamepad's buttons, for reading one that went down in a frame.
enum class PadButton : std::uint8_t {
    a,
    b,
    x,
    y,
    start,
    count
};

inline bool pad_down(const GamepadState& g, PadButton b) {
    switch (b) {
    case PadButton::a: return g.a;
    case PadButton::b: return g.b;
    case PadButton::x: return g.x;
    case PadButton::y: return g.y;
    case PadButton::start: return g.start;
    case PadButton::count: break;
    }
    return false;
}

enum class AppEvent : std::uint8_t {
    quit,        // the window was closed or the system asked the game to end
    background,  // minimised or sent to the background: no game time passes, no sound
    foreground,  // back in front
    resized,
    resumed,  // a level brought back after the process was ended: the game hands it back paused
    exposed,  // the window's picture was lost (uncovered) and must be drawn again
    away,     // the player is not there: the window lost the focus or was minimised, or the gamepad in use went
};

}  // namespace nq
