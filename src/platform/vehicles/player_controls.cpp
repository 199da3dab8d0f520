#include "platform/vehicles/player_controls.h"

#include "platform/core/scene_object.h"
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

namespace nq {

KeyStates held_keys(const Input& input) {
    KeyStates keys;
    for (int k = 1; k < static_cast<int>(Key::count); ++k)
        keys.held[static_cast<std::size_t>(k)] = input.key_down(Key(k));
    return keys;
}

bool button_held(const ObjectHandle& button) {
    SceneObject* o = button.get();
    if (!o || !o->shown()) return false;
    const Button* b = o->get<Button>();
    if (!b || !b->held() || !b->enabled() || !b->interactable) return false;
    // The nearest canvas up the parent chain decides alone; canvases further up are not asked.
    // Without one the button still counts.
    for (SceneObject* a = o; a; a = a->parent())
        if (const Canvas* c = a->get<Canvas>()) return c->enabled();
    return true;
}

namespace {

constexpr float steer_dead_zone = 16.0f;  // reference pixels of drag that steer nothing
constexpr float steer_full_drag = 90.0f;  // beyond the dead zone, this much drag steers fully

// A go or brake button held by one pointer that is dragged sideways steers that way, so a mouse
// (one pointer) can drive and steer at once.
float steer_from_drag(const DirectionButtons& buttons) {
    for (const ObjectHandle* h : {&buttons.forward, &buttons.back}) {
        if (!button_held(*h)) continue;
        const float across = h->get()->get<Button>()->held_drag().x;
        const float beyond = std::abs(across) - steer_dead_zone;
        if (beyond > 0.0f) return std::copysign(std::min(beyond / steer_full_drag, 1.0f), across);
    }
    return 0.0f;
}

}  // namespace

TouchControls touch_from_buttons(const DirectionButtons& buttons) {
    TouchControls touch;
    touch.joystick.x = (button_held(buttons.right) ? 1.0f : 0.0f) - (button_held(buttons.left) ? 1.0f : 0.0f);
    touch.joystick.y = (button_held(buttons.forward) ? 1.0f : 0.0f) - (button_held(buttons.back) ? 1.0f : 0.0f);
    if (touch.joystick.x == 0.0f) touch.joystick.x = steer_from_drag(buttons);
    return touch;
}

ControlAxes read_controls(const Input& input, const TouchControls& touch, ControlSources sources, float throttle,
                          float dt, const ControlSettings& settings) {
    const bool physical = sources != ControlSources::touch;
    const bool on_screen = sources != ControlSources::physical;
    // A source left out is passed as a default-constructed value, while throttle and dt go through
    // for every choice.
    return merge_controls(throttle, physical ? held_keys(input) : KeyStates{},
                          physical ? input.gamepad() : GamepadState{}, on_screen ? touch : TouchControls{}, dt,
                          settings);
}

}  // namespace nq
