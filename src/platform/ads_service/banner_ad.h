#pragma once
// A banner of the ads service: made for an ad unit, a size and a position, then loaded, shown,
// hidden and destroyed by the game. It is on screen while it is loaded and shown.
#include "platform/ads_service/ad_layout.h"
#include "platform/ads_service/ad_load.h"
#include "platform/ads_service/ad_request.h"

#include <functional>
#include <memory>
#include <string>

namespace nq {

class AdsCore;

struct BannerEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& reason)> failed_to_load;
};

class BannerAd final {
public:
    BannerEvents events;  // filled by the game; called only from AdsService::update()

    BannerAd(std::weak_ptr<AdsCore> core, std::string unit, AdSize size, AdPosition position);

    // Usable at once: show and hide may come before the load has finished.
    void load(const AdRequest& request);
    void show();
    void hide();
    // Off the screen for good; the handle stays valid and later calls do nothing.
    void destroy();

    const std::string& unit() const { return unit_; }
    bool is_loaded() const { return load_.phase == AdLoad::Phase::ready; }
    bool shown() const { return shown_; }
    bool destroyed() const { return destroyed_; }
    bool on_screen() const { return is_loaded() && shown_ && !destroyed_; }
    AdRect rect() const { return banner_rect(size_, position_); }

private:
    friend class AdsCore;

    std::weak_ptr<AdsCore> core_;  // the service may end first; then every call does nothing
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    AdLoad load_;
    bool shown_ = true;  // a new banner shows itself once loaded
    bool destroyed_ = false;
};

}  // namespace nq
