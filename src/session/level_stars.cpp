/*
 * Turns the clock time left at a win into one to three stars and keeps the best result per level
 * in the store.
 */
#include "session/level_stars.h"

#include "session/saved_state.h"

#include <algorithm>

namespace nq::stars {

int for_time_left(float time_left, float clock_length) {
    // Without this, a zero clock with zero time left would pass the next test and earn three
    // stars.
    if (!(clock_length > 0.0f)) return 1;
    // On a 150-second clock, three stars start at about 50 seconds left and two at about 25.
    if (time_left >= clock_length * three_star_share) return 3;
    if (time_left >= clock_length * two_star_share) return 2;
    return 1;
}

int best(const PrefStore& store, int mode, int level) {
    const auto key = saved::stars_key(mode, level);
    if (!key) return 0;
    const int kept = saved::read(store, *key);
    return kept >= 0 && kept <= saved::max_stars ? kept : 0;
}

int keep_best(PrefStore& store, int mode, int level, int earned) {
    const auto key = saved::stars_key(mode, level);
    if (!key) return 0;
    const int old = best(store, mode, level);
    const int now = std::clamp(earned, 0, saved::max_stars);
    if (now <= old) return old;
    saved::write(store, *key, now);
    return now;
}

}  // namespace nq::stars
