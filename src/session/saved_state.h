#pragma once
// Every preference key the game reads or writes, with its type and the default an absent key
// reads as, and the three scenes with their build indices. Names are letter for letter the
// ones the saved files and scenes use, misspellings included.
#include "platform/rewards/daily_reward_calendar.h"
#include "platform/store/pref_store.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nq::saved {

template <class T>
struct Key {
    std::string_view name;
    T def;
};

// How many planes the game has and how many levels each mode has, counted from the game's data
// (the plane list and each mode's level file) by whoever starts the game, before any key below that
// depends on them is made. Until then every count reads as 0 and asking for its keys stops the program.
struct Counts {
    int planes = 0;
    std::array<int, 2> levels{};  // mode 1's, mode 2's
};
void set_counts(const Counts& counts);
const Counts& counts();
int plane_count();
int levels_in(int mode);  // 0 for a mode other than 1 or 2
int most_levels();        // the larger of the two modes' counts

inline constexpr Key<int> SelectMode{"SelectMode", 0};          // chosen mode, 1 or 2
inline constexpr Key<int> SelectLevel{"SelectLevel", 0};        // chosen level of the mode, 1..levels_in(mode)
inline constexpr Key<int> SelectIem{"SelectIem", 0};            // chosen plane index, 0..plane_count() - 1
inline constexpr Key<int> GameType{"GameType", 0};              // weather: 2 rain, 3 snow, else clear
inline constexpr Key<int> HighestLevelM1{"HighestLevelM1", 0};  // highest completed level of mode 1, 0..levels - 1
inline constexpr Key<int> HighestLevelM2{"HighestLevelM2", 0};  // the same for mode 2
inline constexpr Key<int> TotalCash{"TotalCash", 0};            // spendable coin balance
inline constexpr Key<int> TotalCoins{"TotalCoins", 0};          // in-flight counter, +100 a checkpoint
inline constexpr Key<int> Sound{"Sound", 0};                    // 1 on, 0 off
inline constexpr Key<float> Volume{"Volume", 0.0f};             // music volume 0..1
inline constexpr Key<float> FirstVolume{"FirstVolume", 0.0f};   // 1 once the music volume was set up
inline constexpr Key<float> EffectsVolume{"EffectsVolume",
                                          1.0f};        // every sound but the music, 0..1 (out of range: held to it)
inline constexpr Key<int> QualitySet{"QualitySet", 1};  // graphics quality 0, 1 or 2
inline constexpr Key<int> AdaptiveQuality{"AdaptiveQuality", 1};  // 1: detail eases off while frames run long, 0: never
inline constexpr Key<int> AdsStatus{"AdsStatus", 0};              // 0 ads shown, 1 ads off
inline constexpr Key<std::string_view> Gdpr{"Gdpr", ""};          // "ShowRelevant" allows personalised ads
inline constexpr Key<std::string_view> DAILY_BONUS_LAST_TIME_{"DAILY_BONUS_LAST_TIME_", ""};  // packed date
inline constexpr Key<int> DONT_SHOW_AGAIN_{"DONT_SHOW_AGAIN_", 0};        // written as 1 at quit, never read
inline constexpr Key<int> Level1CutSceneViews{"Level1CutSceneViews", 0};  // times the level-1 cut scene began

// The desktop window as the player left it: full screen or not, its size in a window, its display.
inline constexpr Key<int> WindowFullscreen{"WindowFullscreen", 0};  // 1 full screen, else a window
inline constexpr Key<int> WindowWidth{"WindowWidth", 0};            // pixels; 0 (or out of range): the default
inline constexpr Key<int> WindowHeight{"WindowHeight", 0};
inline constexpr Key<int> WindowDisplay{"WindowDisplay", 0};  // the display's index; one gone: the first
// Flying, for a desktop player: 1 pushes the nose down with up (keys and stick); how far a full push
// moves the controls, 0.25..1.5 (out of range: 1).
inline constexpr Key<int> InvertPitch{"InvertPitch", 0};
inline constexpr Key<float> ControlSensitivity{"ControlSensitivity", 1.0f};
// The keyboard's bindings, "control=key" words (session/key_bindings.h); empty: the defaults.
inline constexpr Key<std::string_view> KeyBindings{"KeyBindings", ""};

// The first-use controls cards, one per way of playing: 1 once its card was shown. Any other
// value (absent, 0, a stray number) means not shown yet, so the card comes up once more.
enum class ControlScheme {
    Keyboard = 0,
    Touch = 1,
    Gamepad = 2
};
inline constexpr Key<int> ControlsCardKeyboard{"ControlsCardKeyboard", 0};
inline constexpr Key<int> ControlsCardTouch{"ControlsCardTouch", 0};
inline constexpr Key<int> ControlsCardGamepad{"ControlsCardGamepad", 0};
inline constexpr std::array<Key<int>, 3> ControlsCardKeys{
    {ControlsCardKeyboard, ControlsCardTouch, ControlsCardGamepad}};

// Ownership of each plane, in plane-index order: 1 owned, 0 locked. Plane n (from 1) is kept as
// "UnlockItem<n>", but for the few the saved files spell otherwise (misspelt_plane_keys).
struct MisspeltPlaneKey {
    int plane_index;
    std::string_view name;
};
inline constexpr std::array<MisspeltPlaneKey, 4> misspelt_plane_keys{{
    {3, "UnlockItemItem4"},
    {4, "UnlockItemItem5"},
    {5, "UnlockItemItem6"},
    {6, "UnlockItemItem7"},
}};
const std::vector<Key<int>>& plane_keys();

// The best stars won on each level, 0 (never won) to 3, kept as "BestStarsM<mode>L<level>": mode
// 1's levels in order, then mode 2's.
inline constexpr int max_stars = 3;
const std::vector<Key<int>>& star_keys();

// The best-stars key of a level of mode 1 or 2; nullopt for any other mode or level.
std::optional<Key<int>> stars_key(int mode, int level);

// The ownership key of a plane index; nullopt outside 0..plane_count() - 1.
std::optional<Key<int>> plane_key(int plane_index);

// Every key above, and the daily-reward widget's own two, with its type, for listing and checking.
using KeyInfo = PrefKey;
const std::vector<KeyInfo>& all_keys();

// The type a known key is kept as; nullopt for a name the game does not use.
std::optional<PrefType> key_type(std::string_view name);

int read(const PrefStore& store, Key<int> key);
float read(const PrefStore& store, Key<float> key);
std::string read(const PrefStore& store, Key<std::string_view> key);
void write(PrefStore& store, Key<int> key, int value);
void write(PrefStore& store, Key<float> key, float value);
void write(PrefStore& store, Key<std::string_view> key, std::string_view value);

// Each scheme's key holds one bit per activity whose controls card has come: walking 1, taxiing 2,
// driving 4, flying 8 (`activity` 1..4 names them in that order). A store from before the cards came
// per activity holds 1 for a card once shown, and reads as the walking card shown. A marked card
// does not come up again until the settings panel forgets them all.
bool controls_card_due(const PrefStore& store, ControlScheme scheme, int activity);
void mark_controls_card_shown(PrefStore& store, ControlScheme scheme, int activity);
// Whether no card of a scheme has come yet; marking a scheme marks all its cards.
bool controls_card_due(const PrefStore& store, ControlScheme scheme);
void mark_controls_card_shown(PrefStore& store, ControlScheme scheme);
void forget_controls_cards(PrefStore& store);

// Pays `amount` coins into "TotalCash" (a negative amount takes them out), saturating at the int
// range, and returns the new balance. The sum is made against the balance the store holds when
// the change is saved, so nothing another writer paid in is lost. Every credit of the game (the
// level end, the coin rewards, the daily prize) and every purchase goes through here.
int credit_coins(PrefStore& store, long long amount);
// Raises a highest-level key to `level` if it is lower, against the stored value the same way.
void raise_level(PrefStore& store, Key<int> highest, int level);

enum class SceneId {
    GameMenu = 0,  // main menu, hangar, selections, settings; the first scene at launch
    GamePlay = 1,  // one flight session for the stored mode, level, plane and weather
    GameEnd = 2,   // level end: success or failure, coins, unlocking
};
inline constexpr std::array<std::string_view, 3> SceneNames{"GameMenu", "GamePlay", "GameEnd"};

std::string_view scene_name(SceneId scene);
// A scene name ("GamePlay") or decimal build index ("1") to the build index; nullopt otherwise.
std::optional<int> scene_index(std::string_view name_or_index);

}  // namespace nq::saved
