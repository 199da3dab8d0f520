#pragma once
// Stars for a won level, by what was left on the level clock, and the best kept per level and
// mode in the store. A win always earns at least one star.
#include "platform/store/pref_store.h"

namespace nq::stars {

// Three stars with at least a third of the clock left, two with at least a sixth, one for any
// other win. A clock of no length earns one star.
inline constexpr float three_star_share = 1.0f / 3.0f;
inline constexpr float two_star_share = 1.0f / 6.0f;

int for_time_left(float time_left, float clock_length);

// The best stars kept for a level, 0..3. Nothing kept, a level that is not there, and a stored
// value outside 0..3 all read as 0: no best yet.
int best(const PrefStore& store, int mode, int level);

// Keeps `earned` as the level's best when it beats the kept best; a worse run keeps the old one.
// Returns the best now kept. A level that is not there keeps nothing and returns 0.
int keep_best(PrefStore& store, int mode, int level, int earned);

}  // namespace nq::stars
