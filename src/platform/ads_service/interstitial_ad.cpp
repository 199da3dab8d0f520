/*
 * Takes an interstitial from load to show: AdsCore runs the load and owns the overlay, while this
 * side checks readiness and logs each call's outcome.
 */
#include "platform/ads_service/interstitial_ad.h"

#include "platform/ads_service/ads_core.h"

namespace nq {

InterstitialAd::InterstitialAd(std::weak_ptr<AdsCore> core, std::string unit)
    : core_(std::move(core)), unit_(std::move(unit)) {}

void InterstitialAd::load(const AdRequest& request) {
    auto core = core_.lock();
    if (!core) return;
    const std::string options = request.describe();
    core->log("ads interstitial load unit=" + ad_trace_text(unit_) + (options.empty() ? "" : " " + options));
    core->begin_load(load_);
}

void InterstitialAd::show() {
    auto core = core_.lock();
    if (!core) return;
    const std::string line = "ads interstitial show unit=" + ad_trace_text(unit_);
    if (!is_loaded()) {
        core->log(line + " ignored=not_loaded");
        return;
    }
    // The overlay shares ownership, so the ad must already be held by a shared_ptr. When refused,
    // the load stays ready for a later show().
    if (!core->show_overlay(shared_from_this())) {
        core->log(line + " ignored=overlay_shown");
        return;
    }
    core->log(line);
    // Another show() now needs a new load.
    load_ = AdLoad{};  // shown: used up
}

}  // namespace nq
