/*
 * Holds one lookup function and calls it afresh for each request, so no pointer to a screen is
 * kept here.
 */
#include "ads/reward_sink.h"

namespace nq {

namespace {
RewardSinkLookup& level_end_lookup() {
    static RewardSinkLookup lookup;
    return lookup;
}
}  // namespace

void set_level_end_reward_sink(RewardSinkLookup lookup) { level_end_lookup() = std::move(lookup); }

RewardSink* level_end_reward_sink() {
    const RewardSinkLookup& lookup = level_end_lookup();
    return lookup ? lookup() : nullptr;
}

}  // namespace nq
