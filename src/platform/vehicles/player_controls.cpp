/*
 * Gathers held keys, gamepad and on-screen buttons into the inputs of merge_controls(), which
 * makes the axes. Buttons are first turned into a joystick position, so they take the same path as
 * a touch stick.
 */
#include "platform/vehicles/player_controls.h"

#include "platform/core/scene_object.h"
#include "platform/ui/widgets.h"

namespace nq {

KeyStates held_keys(const Input& input) {
    KeyStates keys;
    // Starts at 1, so the entry for key value 0 keeps its default.
    for (int k = 1; k < static_cast<int>(Key::count); ++k) keys.held[static_cast<std::size_t>(k)] = input.key_down(Key(k));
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

TouchControls touch_from_buttons(const DirectionButtons& buttons) {
    TouchControls touch;
    // Opposite buttons held together cancel to 0.
    touch.joystick.x = (button_held(buttons.right) ? 1.0f : 0.0f) - (button_held(buttons.left) ? 1.0f : 0.0f);
    touch.joystick.y = (button_held(buttons.forward) ? 1.0f : 0.0f) - (button_held(buttons.back) ? 1.0f : 0.0f);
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
