/*
 * Reads the sound switch as a volume, testing for an absent key first because the key's default of
 * 0 would mean silence.
 */
#include "session/sound_switch.h"

#include "session/saved_state.h"

namespace nq {

float sound_switch_volume(const PrefStore& store) {
    if (!store.has_key(saved::Sound.name)) return 1.0f;
    return saved::read(store, saved::Sound) != 0 ? 1.0f : 0.0f;
}

}  // namespace nq
