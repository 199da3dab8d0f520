/*
 * Forwards the public calls to one AdsCore, which holds all the state. The service owns the core
 * and hands it to each ad it makes, and the ads keep only weak handles, so they turn inert once
 * the service is gone.
 */
#include "platform/ads_service/ads_service.h"

#include "platform/ads_service/ads_core.h"

namespace nq {

AdsService::AdsService(AdsSettings settings) : core_(std::make_shared<AdsCore>(settings)) {
    // Made after the core because it needs a handle to it. The core owns this ad, and the ad's
    // weak handle back avoids a cycle that would keep both alive.
    core_->set_rewarded(std::make_shared<RewardedVideoAd>(core_));
}

AdsService::~AdsService() = default;

void AdsService::start(std::function<void()> on_started) { core_->start(std::move(on_started)); }

bool AdsService::started() const { return core_->started(); }

std::shared_ptr<BannerAd> AdsService::create_banner(const std::string& unit, AdSize size, AdPosition position) {
    auto banner = std::make_shared<BannerAd>(core_, unit, size, position);
    // The core lists the banner weakly, so the returned pointer is what keeps it alive; a caller
    // that drops it loses the banner from the screen.
    core_->add_banner(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> AdsService::create_interstitial(const std::string& unit) {
    auto interstitial = std::make_shared<InterstitialAd>(core_, unit);
    core_->add_interstitial(interstitial);
    return interstitial;
}

std::shared_ptr<RewardedVideoAd> AdsService::rewarded_video() { return core_->rewarded(); }

void AdsService::update(double real_now) { core_->update(real_now); }

AdsDrawList AdsService::draw_list() const { return core_->draw_list(); }

void AdsService::draw_list(AdsDrawList& out) const { core_->draw_list(out); }

bool AdsService::handle_press(glm::vec2 ref_pos) { return core_->handle_press(ref_pos); }

bool AdsService::handle_back() { return core_->handle_back(); }

bool AdsService::press_close() { return core_->press_close(); }
bool AdsService::overlay_shown() const { return core_->overlay_shown(); }

void AdsService::set_trace(std::function<void(const std::string& line)> sink) { core_->set_trace(std::move(sink)); }

void AdsService::set_settings(const AdsSettings& settings) { core_->set_settings(settings); }

const AdsSettings& AdsService::settings() const { return core_->settings(); }

}  // namespace nq
