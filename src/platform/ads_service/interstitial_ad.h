#pragma once
// A full-screen ad shown between screens: made for an ad unit, loaded, then shown once. Showing
// uses up the loaded ad; the service keeps it on screen until the player closes it.
#include "platform/ads_service/ad_load.h"
#include "platform/ads_service/ad_request.h"

#include <functional>
#include <memory>
#include <string>

namespace nq {

class AdsCore;

struct InterstitialEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& reason)> failed_to_load;
    std::function<void()> opened;
    std::function<void()> closed;
};

class InterstitialAd final : public std::enable_shared_from_this<InterstitialAd> {
public:
    InterstitialEvents events;  // filled by the game; called only from AdsService::update()

    InterstitialAd(std::weak_ptr<AdsCore> core, std::string unit);

    void load(const AdRequest& request);
    // True only while a loaded ad waits to be shown.
    bool is_loaded() const { return load_.phase == AdLoad::Phase::ready; }
    // Returns at once; the ad covers the screen from now on. Ignored when not loaded or while
    // another full-screen ad is up.
    void show();

    const std::string& unit() const { return unit_; }

private:
    friend class AdsCore;

    std::weak_ptr<AdsCore> core_;
    std::string unit_;
    AdLoad load_;
};

}  // namespace nq
