#pragma once
// The player's keyboard bindings: each control of the controls table (bank, nose, rudder, throttle,
// brakes, view, pause; the same keys steer a car and walk the robot) stands for one key of the game,
// and the player may move it to any other key of the keyboard. Kept in the store as one line,
// "KeyBindings": `control=key` words, e.g. "bank_left=j rudder_left=z". Binding a key that another
// control holds swaps the two; the menus' own keys (Escape, Enter, Tab, F11) are never taken.
#include "platform/core/input.h"
#include "platform/store/pref_store.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace nq {

struct BoundControl {
    std::string_view name;     // its word in the store
    std::string_view caption;  // its name in the keys card's lines
    std::string_view row;      // the keys card's row it is on (two controls may share one)
    Key key;                   // the game's key it stands for (and its default)
};

// In the controls table's order; the four steering ones have the letters beside the arrows, and the
// rudder's and the throttle's two directions share a row.
inline constexpr std::array<BoundControl, 15> bound_controls{{
    {"bank_left", "BANK LEFT", "BANK LEFT / STEER LEFT", Key::left},
    {"bank_left_2", "BANK LEFT", "BANK LEFT / STEER LEFT", Key::a},
    {"bank_right", "BANK RIGHT", "BANK RIGHT / STEER RIGHT", Key::right},
    {"bank_right_2", "BANK RIGHT", "BANK RIGHT / STEER RIGHT", Key::d},
    {"nose_up", "NOSE UP", "NOSE UP / FORWARD", Key::up},
    {"nose_up_2", "NOSE UP", "NOSE UP / FORWARD", Key::w},
    {"nose_down", "NOSE DOWN", "NOSE DOWN / BACK", Key::down},
    {"nose_down_2", "NOSE DOWN", "NOSE DOWN / BACK", Key::s},
    {"rudder_left", "RUDDER LEFT", "RUDDER LEFT / RIGHT", Key::q},
    {"rudder_right", "RUDDER RIGHT", "RUDDER LEFT / RIGHT", Key::e},
    {"throttle_up", "THROTTLE UP", "THROTTLE UP / DOWN", Key::shift},
    {"throttle_down", "THROTTLE DOWN", "THROTTLE UP / DOWN", Key::ctrl},
    {"brakes", "WHEEL BRAKES", "WHEEL BRAKES", Key::space},
    {"view", "PLANE'S VIEW", "PLANE'S VIEW", Key::c},
    {"pause", "PAUSE", "PAUSE", Key::p},
}};

// A key's word in the store ("left", "j") and its label on the card ("←", "J").
std::string_view key_word(Key key);
std::string key_label(Key key);
std::optional<Key> key_from_word(std::string_view word);
// Whether a control may be moved to this key: not none, not a menu key.
bool bindable(Key key);

struct KeyBindings {
    // Which key of the keyboard each control is on, by bound_controls' order.
    std::array<Key, bound_controls.size()> keys{};

    static KeyBindings defaults();
    // The stored line; any word that does not parse (an unknown control or key, a menu key, a control
    // named twice) is passed over, so that control keeps its default.
    static KeyBindings parse(std::string_view stored);
    std::string text() const;  // "" when every control is on its default

    // Moves control `index` to `key`. Another control on that key takes this one's old key; the index
    // of that control is returned. False (nothing changes) for a key that cannot be bound.
    struct Moved {
        bool done = false;
        std::optional<std::size_t> swapped_with;
    };
    Moved bind(std::size_t index, Key key);

    // For the input layer: each key of the keyboard to the game's key it stands for.
    Input::KeyMap key_map() const;
};

KeyBindings stored_bindings(const PrefStore& store);
void store_bindings(PrefStore& store, const KeyBindings& bindings);

}  // namespace nq
