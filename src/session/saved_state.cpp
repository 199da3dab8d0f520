/*
 * Builds the preference keys that depend on how many planes and levels there are, and moves typed
 * values between keys and a PrefStore. set_counts has to come first: it stores the counts and
 * rebuilds the plane, star and combined key lists, which the list getters hand out by reference
 * and the single-key lookups index into. Asking for one of these earlier aborts the program. The
 * controls cards are bit masks kept in int keys through the same read and write, while scene names
 * and indices are translated from a fixed array without the store.
 */
#include "session/saved_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <string>

namespace nq::saved {

namespace {

Counts current;

// The names the keys made from the counts point into: kept for the life of the program.
struct MadeKeys {
    // A deque, because adding at its end leaves the earlier strings where they are; a growing
    // vector would move them and break the views already handed out.
    std::deque<std::string> names;
    std::vector<Key<int>> planes, stars;
    std::vector<KeyInfo> all;
};

MadeKeys& made() {
    static MadeKeys keys;
    return keys;
}

// Stores the text and returns a view of it, so a Key can carry a name built at run time. Names are
// not removed on a rebuild, so keys copied out before a second set_counts stay readable.
std::string_view keep(std::string name) { return made().names.emplace_back(std::move(name)); }

// Index 0 gives "UnlockItem1"; index 3 is in the misspelt table and gives "UnlockItemItem4".
std::string_view plane_key_name(int plane_index) {
    for (const MisspeltPlaneKey& m : misspelt_plane_keys)
        if (m.plane_index == plane_index) return m.name;
    return keep("UnlockItem" + std::to_string(plane_index + 1));
}

// Rebuilds the lists from `current`, which must already hold the new counts because levels_in
// reads it. Clearing first keeps a second call from doubling the keys.
void make_keys() {
    MadeKeys& k = made();
    k.planes.clear();
    k.stars.clear();
    for (int i = 0; i < current.planes; ++i) k.planes.push_back({plane_key_name(i), 0});
    // The order matters: stars_key computes its index from mode 1's levels standing before mode
    // 2's.
    for (int mode = 1; mode <= 2; ++mode)
        for (int level = 1; level <= levels_in(mode); ++level)
            k.stars.push_back({keep("BestStarsM" + std::to_string(mode) + "L" + std::to_string(level)), 0});
    k.all = {
        {SelectMode.name, PrefType::Int}, {SelectLevel.name, PrefType::Int},    {SelectIem.name, PrefType::Int},
        {GameType.name, PrefType::Int},   {HighestLevelM1.name, PrefType::Int}, {HighestLevelM2.name, PrefType::Int},
        {TotalCash.name, PrefType::Int},  {TotalCoins.name, PrefType::Int},
    };
    for (const auto& key : k.planes) k.all.push_back({key.name, PrefType::Int});
    const KeyInfo rest[] = {
        {Sound.name, PrefType::Int},
        {Volume.name, PrefType::Float},
        {FirstVolume.name, PrefType::Float},
        {QualitySet.name, PrefType::Int},
        {AdaptiveQuality.name, PrefType::Int},
        {AdsStatus.name, PrefType::Int},
        {Gdpr.name, PrefType::String},
        {DAILY_BONUS_LAST_TIME_.name, PrefType::String},
        {DONT_SHOW_AGAIN_.name, PrefType::Int},
        {DailyRewardCalendar::last_day_key, PrefType::Int},
        {DailyRewardCalendar::last_prize_key, PrefType::Int},
        {ControlsCardKeyboard.name, PrefType::Int},
        {ControlsCardTouch.name, PrefType::Int},
        {ControlsCardGamepad.name, PrefType::Int},
        {Level1CutSceneViews.name, PrefType::Int},
        {WindowFullscreen.name, PrefType::Int},
        {WindowWidth.name, PrefType::Int},
        {WindowHeight.name, PrefType::Int},
        {WindowDisplay.name, PrefType::Int},
        {InvertPitch.name, PrefType::Int},
        {ControlSensitivity.name, PrefType::Float},
        {EffectsVolume.name, PrefType::Float},
        {KeyBindings.name, PrefType::String},
    };
    k.all.insert(k.all.end(), std::begin(rest), std::end(rest));
    for (const auto& key : k.stars) k.all.push_back({key.name, PrefType::Int});
}

// Keys made before the counts are known would silently be too few: that is a fault of the start-up.
void need_counts() {
    // The plane count stands in for the whole set, so counts with levels but no planes stop the
    // program here too.
    if (current.planes > 0) return;
    std::fputs("the game's counts of planes and levels were asked for before they were set\n", stderr);
    std::abort();
}

}  // namespace

void set_counts(const Counts& counts) {
    current = counts;
    make_keys();
}

const Counts& counts() { return current; }
int plane_count() { return current.planes; }
int levels_in(int mode) { return mode == 1 || mode == 2 ? current.levels[static_cast<std::size_t>(mode - 1)] : 0; }
int most_levels() { return std::max(current.levels[0], current.levels[1]); }

const std::vector<Key<int>>& plane_keys() {
    need_counts();
    return made().planes;
}

const std::vector<Key<int>>& star_keys() {
    need_counts();
    return made().stars;
}

const std::vector<KeyInfo>& all_keys() {
    need_counts();
    return made().all;
}

std::optional<Key<int>> plane_key(int plane_index) {
    const auto& keys = plane_keys();
    if (plane_index < 0 || plane_index >= static_cast<int>(keys.size())) return std::nullopt;
    return keys[static_cast<size_t>(plane_index)];
}

std::optional<Key<int>> stars_key(int mode, int level) {
    const auto& keys = star_keys();
    if ((mode != 1 && mode != 2) || level < 1 || level > levels_in(mode)) return std::nullopt;
    // With 10 levels in mode 1, level 3 of mode 2 is entry 10 + 3 - 1 = 12.
    return keys[static_cast<size_t>((mode == 2 ? levels_in(1) : 0) + level - 1)];
}

std::optional<PrefType> key_type(std::string_view name) {
    const auto& keys = all_keys();
    auto it = std::find_if(keys.begin(), keys.end(), [&](const KeyInfo& k) { return k.name == name; });
    if (it == keys.end()) return std::nullopt;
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
void write(PrefStore& store, Key<std::string_view> key, std::string_view value) { store.set_string(key.name, value); }

namespace {

constexpr int all_cards = 0b1111;

// The cards of a scheme already shown; a value out of range shows none.
int cards_shown(const PrefStore& store, ControlScheme scheme) {
    // A stray number such as 16 reads as 0, so the next mark replaces it instead of adding to it.
    const int v = read(store, ControlsCardKeys[static_cast<size_t>(scheme)]);
    return v >= 0 && v <= all_cards ? v : 0;
}

// Activity 3 gives 1 << 2 = 4. A number outside 1..4 gives 0, which makes its card not due and
// adds nothing when marked.
int card_bit(int activity) { return activity >= 1 && activity <= 4 ? 1 << (activity - 1) : 0; }

}  // namespace

bool controls_card_due(const PrefStore& store, ControlScheme scheme, int activity) {
    const int bit = card_bit(activity);
    return bit != 0 && (cards_shown(store, scheme) & bit) == 0;
}

void mark_controls_card_shown(PrefStore& store, ControlScheme scheme, int activity) {
    // Adds to the mask instead of replacing it: with 1 stored, marking activity 2 writes 1 | 2 =
    // 3, so the first card stays marked.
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
    // A negative value cast to size_t becomes huge, so this one test covers both ends.
    return i < SceneNames.size() ? SceneNames[i] : std::string_view{};
}

std::optional<int> scene_index(std::string_view name_or_index) {
    for (size_t i = 0; i < SceneNames.size(); ++i)
        if (SceneNames[i] == name_or_index) return static_cast<int>(i);
    // a plain decimal index: digits only, no sign or spaces
    if (name_or_index.empty() || name_or_index.size() > 3) return std::nullopt;
    // At most three characters get this far, so the value stays within 999 and cannot overflow.
    // Leading zeros pass: "01" gives 1.
    int value = 0;
    for (char c : name_or_index) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value >= static_cast<int>(SceneNames.size())) return std::nullopt;
    return value;
}

}  // namespace nq::saved
