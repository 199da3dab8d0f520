#include "session/saved_state.h"

#include <algorithm>

namespace nq::saved {

std::optional<Key<int>> plane_key(int plane_index) {
    if (plane_index < 0 || plane_index >= static_cast<int>(PlaneKeys.size())) return std::nullopt;
    return PlaneKeys[static_cast<size_t>(plane_index)];
}

std::optional<Key<int>> stars_key(int mode, int level) {
    if ((mode != 1 && mode != 2) || level < 1 || level > levels_per_mode) return std::nullopt;
    return StarKeys[static_cast<size_t>((mode - 1) * levels_per_mode + level - 1)];
}

std::optional<PrefType> key_type(std::string_view name) {
    auto it = std::find_if(AllKeys.begin(), AllKeys.end(), [&](const KeyInfo& k) { return k.name == name; });
    if (it == AllKeys.end()) return std::nullopt;
    return it->type;
}

int read(const PrefStore& store, Key<int> key) { return store.get_int(key.name, key.def); }
float read(const PrefStore& store, Key<float> key) { return store.get_float(key.name, key.def); }
std::string read(const PrefStore& store, Key<std::string_view> key) {
    return store.get_string(key.name, std::string(key.def));
}

void write(PrefStore& store, Key<int> key, int value) { store.set_int(key.name, value); }

int credit_coins(PrefStore& store, long long amount) { return store.add_int(TotalCash.name, amount); }

void raise_level(PrefStore& store, Key<int> highest, int level) { store.raise_int(highest.name, level); }
void write(PrefStore& store, Key<float> key, float value) { store.set_float(key.name, value); }
void write(PrefStore& store, Key<std::string_view> key, std::string_view value) {
    store.set_string(key.name, value);
}

namespace {

constexpr int all_cards = 0b1111;

// The cards of a scheme already shown; a value out of range shows none.
int cards_shown(const PrefStore& store, ControlScheme scheme) {
    const int v = read(store, ControlsCardKeys[static_cast<size_t>(scheme)]);
    return v >= 0 && v <= all_cards ? v : 0;
}

int card_bit(int activity) { return activity >= 1 && activity <= 4 ? 1 << (activity - 1) : 0; }

}  // namespace

bool controls_card_due(const PrefStore& store, ControlScheme scheme, int activity) {
    const int bit = card_bit(activity);
    return bit != 0 && (cards_shown(store, scheme) & bit) == 0;
}

void mark_controls_card_shown(PrefStore& store, ControlScheme scheme, int activity) {
    write(store, ControlsCardKeys[static_cast<size_t>(scheme)], cards_shown(store, scheme) | card_bit(activity));
}

bool controls_card_due(const PrefStore& store, ControlScheme scheme) { return cards_shown(store, scheme) == 0; }

void mark_controls_card_shown(PrefStore& store, ControlScheme scheme) {
    write(store, ControlsCardKeys[static_cast<size_t>(scheme)], all_cards);
}

void forget_controls_cards(PrefStore& store) {
    for (const auto& key : ControlsCardKeys) write(store, key, 0);
}

std::string_view scene_name(SceneId scene) {
    const auto i = static_cast<size_t>(scene);
    return i < SceneNames.size() ? SceneNames[i] : std::string_view{};
}

std::optional<int> scene_index(std::string_view name_or_index) {
    for (size_t i = 0; i < SceneNames.size(); ++i)
        if (SceneNames[i] == name_or_index) return static_cast<int>(i);
    // a plain decimal index: digits only, no sign or spaces
    if (name_or_index.empty() || name_or_index.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : name_or_index) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value >= static_cast<int>(SceneNames.size())) return std::nullopt;
    return value;
}

}  // namespace nq::saved
