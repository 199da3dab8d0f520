/*
 * Each call locks the weak core and returns if the service is gone or the banner destroyed, then
 * logs itself and changes the banner's own state. AdsCore later ends the load and asks on_screen()
 * whether to draw it.
 */
#include "platform/ads_service/banner_ad.h"

#include "platform/ads_service/ads_core.h"

namespace nq {

BannerAd::BannerAd(std::weak_ptr<AdsCore> core, std::string unit, AdSize size, AdPosition position)
    : core_(std::move(core)), unit_(std::move(unit)), size_(size), position_(position) {}

void BannerAd::load(const AdRequest& request) {
    auto core = core_.lock();
    if (!core || destroyed_) return;
    const std::string options = request.describe();
    core->log("ads banner load unit=" + ad_trace_text(unit_) + (options.empty() ? "" : " " + options));
    // This puts even a ready banner back to loading, so it leaves the screen until the new load
    // succeeds.
    core->begin_load(load_);
}

void BannerAd::show() {
    auto core = core_.lock();
    if (!core || destroyed_) return;
    core->log("ads banner show unit=" + ad_trace_text(unit_));
    shown_ = true;
}

void BannerAd::hide() {
    auto core = core_.lock();
    if (!core || destroyed_) return;
    core->log("ads banner hide unit=" + ad_trace_text(unit_));
    shown_ = false;
}

void BannerAd::destroy() {
    auto core = core_.lock();
    if (!core || destroyed_) return;
    core->log("ads banner destroy unit=" + ad_trace_text(unit_));
    destroyed_ = true;
    shown_ = false;
    load_ = AdLoad{};  // a load still running is dropped with the banner
}

}  // namespace nq
