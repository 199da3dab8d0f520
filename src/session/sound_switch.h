#pragma once
// The main menu's sound switch ("Sound": 1 on, 0 off) as the master volume it stands for. The
// menu and the flight session restore the master volume through this after a silent spell
// (loading, pause), so a player who switched sound off is not given it back behind the switch.
#include "platform/store/pref_store.h"

namespace nq {

// 0 when "Sound" holds 0, else 1. An absent "Sound" counts as on: the switch only goes off when
// the player turns it off, and every launch starts with it on.
float sound_switch_volume(const PrefStore& store);

// The stored sound-effects volume ("EffectsVolume", 1 when absent) held to 0..1; NaN reads as 1.
float stored_effects_volume(const PrefStore& store);

}  // namespace nq
