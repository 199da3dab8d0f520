#pragma once
// How the local ads service behaves: how often and how fast ads load, how long a rewarded video
// plays and what it pays. There is no ad network; these settings stand in for one.
#include "platform/ads_service/rewarded_video_ad.h"

#include <cstdint>

namespace nq {

struct AdsSettings {
    double fill_rate = 1.0;         // chance, 0..1, that a load gives an ad
    double load_seconds = 0.5;      // real seconds from a load to its loaded or failed event
    double rewarded_seconds = 5.0;  // real seconds a rewarded video plays before it pays
    // Real seconds an interstitial's close control waits before it takes a tap or the back key:
    // a tap meant for the game just as the ad opens must not close it unseen.
    double close_guard_seconds = 0.5;
    std::uint64_t seed = 1;       // of the random sequence that decides each load's fill
    AdReward reward{"coins", 1};  // what the rewarded event reports

    // Out-of-range values made usable: fill rate clamped to 0..1, negative or undefined
    // durations become 0 (an undefined fill rate becomes 0 too).
    AdsSettings sanitized() const;
};

}  // namespace nq
