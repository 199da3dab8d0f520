/*
 * Makes a copy of the settings whose numbers the core can use unchecked; seed and reward pass
 * through as they are.
 */
#include "platform/ads_service/ads_settings.h"

namespace nq {

namespace {

double at_least_zero(double seconds) { return seconds >= 0.0 ? seconds : 0.0; }  // NaN fails >= too

}  // namespace

AdsSettings AdsSettings::sanitized() const {
    AdsSettings out = *this;
    // 1.7 becomes 1.0; NaN fails the first comparison and lands on 0.0.
    out.fill_rate = fill_rate >= 0.0 ? (fill_rate <= 1.0 ? fill_rate : 1.0) : 0.0;
    out.load_seconds = at_least_zero(load_seconds);
    out.rewarded_seconds = at_least_zero(rewarded_seconds);
    out.close_guard_seconds = at_least_zero(close_guard_seconds);
    return out;
}

}  // namespace nq
