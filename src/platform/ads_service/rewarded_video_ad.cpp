/*
 * Passes load and show requests for the rewarded video to the shared core, logging each one; once
 * the core is gone, both do nothing.
 */
#include "platform/ads_service/rewarded_video_ad.h"

#include "platform/ads_service/ads_core.h"

namespace nq {

RewardedVideoAd::RewardedVideoAd(std::weak_ptr<AdsCore> core) : core_(std::move(core)) {}

void RewardedVideoAd::load(const AdRequest& request, const std::string& unit) {
    auto core = core_.lock();
    if (!core) return;
    unit_ = unit;
    const std::string options = request.describe();
    core->log("ads rewarded load unit=" + ad_trace_text(unit_) + (options.empty() ? "" : " " + options));
    core->begin_load(load_);
}

void RewardedVideoAd::show() {
    auto core = core_.lock();
    if (!core) return;
    const std::string line = "ads rewarded show unit=" + ad_trace_text(unit_);
    if (!is_loaded()) {
        core->log(line + " ignored=not_loaded");
        return;
    }
    // Asked before load_ is cleared: a refusal returns with the loaded video still in place, so a
    // later show() can use it.
    if (!core->show_overlay(shared_from_this())) {
        core->log(line + " ignored=overlay_shown");
        return;
    }
    core->log(line);
    load_ = AdLoad{};  // shown: used up; the next video needs a new load
}

}  // namespace nq
