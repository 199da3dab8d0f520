/*
 * Turns the stored line into a key for each control and back, and builds the key map from the
 * result. Parsing starts at the defaults and applies each accepted word through bind, the same
 * path a single move takes. The defaults are all different and bind swaps on a clash, so no two
 * controls end up on one key; text and key_map both rely on that.
 */
#include "session/key_bindings.h"

#include "session/saved_state.h"

#include <algorithm>

namespace nq {
namespace {

struct KeyText {
    Key key;
    std::string_view word;
    std::string_view label;
};
// The words are what saved lines contain, so after one is changed here, old entries that use it
// are passed over.
constexpr KeyText key_texts[] = {
    {Key::left, "left", "\u2190"},
    {Key::right, "right", "\u2192"},
    {Key::up, "up", "\u2191"},
    {Key::down, "down", "\u2193"},
    {Key::space, "space", "SPACE"},
    {Key::shift, "shift", "SHIFT"},
    {Key::ctrl, "ctrl", "CTRL"},
    {Key::escape, "escape", "ESC"},
    {Key::enter, "enter", "ENTER"},
    {Key::f11, "f11", "F11"},
    {Key::tab, "tab", "TAB"},
    {Key::w, "w", "W"},
    {Key::a, "a", "A"},
    {Key::s, "s", "S"},
    {Key::d, "d", "D"},
    {Key::q, "q", "Q"},
    {Key::e, "e", "E"},
    {Key::p, "p", "P"},
    {Key::c, "c", "C"},
    {Key::b, "b", "B"},
    {Key::f, "f", "F"},
    {Key::g, "g", "G"},
    {Key::h, "h", "H"},
    {Key::i, "i", "I"},
    {Key::j, "j", "J"},
    {Key::k, "k", "K"},
    {Key::l, "l", "L"},
    {Key::m, "m", "M"},
    {Key::n, "n", "N"},
    {Key::o, "o", "O"},
    {Key::r, "r", "R"},
    {Key::t, "t", "T"},
    {Key::u, "u", "U"},
    {Key::v, "v", "V"},
    {Key::x, "x", "X"},
    {Key::y, "y", "Y"},
    {Key::z, "z", "Z"},
};
static_assert(std::size(key_texts) == static_cast<std::size_t>(Key::count) - 1, "every key but none has its words");

// Null for a key without a row, such as Key::none; key_word and key_label then give a placeholder,
// and key_from_word does not read "none" back.
const KeyText* text_of(Key key) {
    for (const KeyText& t : key_texts)
        if (t.key == key) return &t;
    return nullptr;
}

std::optional<std::size_t> control_named(std::string_view name) {
    for (std::size_t i = 0; i < bound_controls.size(); ++i)
        if (bound_controls[i].name == name) return i;
    return std::nullopt;
}

}  // namespace

std::string_view key_word(Key key) {
    const KeyText* t = text_of(key);
    return t ? t->word : std::string_view("none");
}

std::string key_label(Key key) {
    const KeyText* t = text_of(key);
    return t ? std::string(t->label) : std::string("-");
}

std::optional<Key> key_from_word(std::string_view word) {
    for (const KeyText& t : key_texts)
        if (t.word == word) return t.key;
    return std::nullopt;
}

bool bindable(Key key) {
    // The bound against Key::count matters because key_map uses the bound keys as array indexes.
    return key != Key::none && key != Key::escape && key != Key::enter && key != Key::tab && key != Key::f11 &&
        static_cast<int>(key) < static_cast<int>(Key::count);
}

KeyBindings KeyBindings::defaults() {
    KeyBindings b;
    for (std::size_t i = 0; i < bound_controls.size(); ++i) b.keys[i] = bound_controls[i].key;
    return b;
}

KeyBindings KeyBindings::parse(std::string_view stored) {
    KeyBindings b = defaults();
    std::array<bool, bound_controls.size()> named{};
    std::size_t at = 0;
    while (at < stored.size()) {
        // With no space left, find gives npos and min cuts it to the length: for "bank_left=j" end
        // is 11, at becomes 12 and the loop stops. A doubled space gives an empty word, which has
        // no '=' and is skipped.
        const std::size_t end = std::min(stored.find(' ', at), stored.size());
        const std::string_view word = stored.substr(at, end - at);
        at = end + 1;
        const std::size_t eq = word.find('=');
        if (eq == std::string_view::npos) continue;
        const auto control = control_named(word.substr(0, eq));
        const auto key = key_from_word(word.substr(eq + 1));
        if (!control || !key || named[*control]) continue;
        // Marked before bind is tried, so a control named first with a menu key keeps that refusal
        // even if a later word gives it another key.
        named[*control] = true;
        b.bind(*control, *key);
    }
    return b;
}

std::string KeyBindings::text() const {
    std::string out;
    for (std::size_t i = 0; i < bound_controls.size(); ++i) {
        // Only differences are written, so a control left alone follows the table if its default
        // changes. Moving bank_left to D from the defaults gives "bank_left=d bank_right_2=left",
        // and parsing that restores both.
        if (keys[i] == bound_controls[i].key) continue;
        if (!out.empty()) out += ' ';
        out += bound_controls[i].name;
        out += '=';
        out += key_word(keys[i]);
    }
    return out;
}

KeyBindings::Moved KeyBindings::bind(std::size_t index, Key key) {
    if (index >= keys.size() || !bindable(key)) return {};
    Moved moved{true, std::nullopt};
    for (std::size_t other = 0; other < keys.size(); ++other)
        if (other != index && keys[other] == key) {
            // The displaced control takes the key being given up, which keeps all keys different.
            // If the control is already on this key, nothing matches and the call still reports
            // done.
            keys[other] = keys[index];
            moved.swapped_with = other;
        }
    keys[index] = key;
    return moved;
}

Input::KeyMap KeyBindings::key_map() const {
    // Every control's own key is freed first (a key no control is on stands for nothing), then each
    // key a control is on stands for that control's key.
    Input::KeyMap map = Input::identity_map();
    for (const BoundControl& c : bound_controls) map[static_cast<std::size_t>(c.key)] = Key::none;
    // This needs its own pass: with bank_left on D and bank_right_2 on Left, freeing D later in a
    // shared loop would wipe the entry just made for bank_left.
    for (std::size_t i = 0; i < bound_controls.size(); ++i)
        map[static_cast<std::size_t>(keys[i])] = bound_controls[i].key;
    return map;
}

KeyBindings stored_bindings(const PrefStore& store) {
    return KeyBindings::parse(saved::read(store, saved::KeyBindings));
}

void store_bindings(PrefStore& store, const KeyBindings& bindings) {
    saved::write(store, saved::KeyBindings, bindings.text());
}

}  // namespace nq
