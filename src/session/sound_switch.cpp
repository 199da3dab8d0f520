/*
 * Turns the stored sound switch and effects volume into levels from 0 to 1.
 */
#include "session/sound_switch.h"

#include "session/saved_state.h"

#include <algorithm>
#include <cmath>

namespace nq {

float sound_switch_volume(const PrefStore& store) {
    if (!store.has_key(saved::Sound.name)) return 1.0f;
    return saved::read(store, saved::Sound) != 0 ? 1.0f : 0.0f;
}

float stored_effects_volume(const PrefStore& store) {
    const float v = saved::read(store, saved::EffectsVolume);
    // NaN is tested first because std::clamp would return it unchanged.
    return std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace nq
