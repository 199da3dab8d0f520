#pragma once
// The service's one shared rewarded video: loaded for an ad unit, shown full screen, and it pays
// its reward once, when the player has watched it to the end. Closing it earlier pays nothing.
#include "platform/ads_service/ad_load.h"
#include "platform/ads_service/ad_request.h"

#include <functional>
#include <memory>
#include <string>

namespace nq {

class AdsCore;

struct AdReward {
    std::string type;
    int amount = 0;
};

struct RewardedVideoEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& reason)> failed_to_load;
    std::function<void()> opened;
    std::function<void()> started;
    std::function<void(const AdReward& reward)> rewarded;  // once per video watched to the end
    std::function<void()> closed;
};

class RewardedVideoAd final : public std::enable_shared_from_this<RewardedVideoAd> {
public:
    RewardedVideoEvents events;  // filled by the game; called only from AdsService::update()

    explicit RewardedVideoAd(std::weak_ptr<AdsCore> core);

    // A new load may run while the previous video is still on screen.
    void load(const AdRequest& request, const std::string& unit);
    // True only while a loaded video waits to be shown.
    bool is_loaded() const { return load_.phase == AdLoad::Phase::ready; }
    // Returns at once; the video plays full screen. Ignored when not loaded or while another
    // full-screen ad is up.
    void show();

    const std::string& unit() const { return unit_; }

private:
    friend class AdsCore;

    std::weak_ptr<AdsCore> core_;
    std::string unit_;  // of the last load
    AdLoad load_;
};

}  // namespace nq
