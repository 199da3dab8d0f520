#pragma once
// The local advertising service the game's ads code talks to. Nothing leaves the machine: ads
// are test ads drawn by the game's own renderer. It runs on the main thread and on the engine's
// real clock: update() advances it and is the only place its events are delivered.
#include "platform/ads_service/ad_layout.h"
#include "platform/ads_service/ad_request.h"
#include "platform/ads_service/ads_settings.h"
#include "platform/ads_service/banner_ad.h"
#include "platform/ads_service/interstitial_ad.h"
#include "platform/ads_service/rewarded_video_ad.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string>

namespace nq {

class AdsCore;

class AdsService final {
public:
    explicit AdsService(AdsSettings settings = {});
    ~AdsService();
    AdsService(const AdsService&) = delete;
    AdsService& operator=(const AdsService&) = delete;

    // The first call starts the service; `on_started` runs from the next update(). Later calls
    // do nothing. Loads made before the service is started fail.
    void start(std::function<void()> on_started);
    bool started() const;

    // Ads live as long as the game holds them, and a shown full-screen ad until it is closed.
    // They may outlive the service; their calls then do nothing.
    std::shared_ptr<BannerAd> create_banner(const std::string& unit, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> create_interstitial(const std::string& unit);
    std::shared_ptr<RewardedVideoAd> rewarded_video();  // always the same object

    // Advances the service to `real_now` (the engine's real clock, seconds): finishes loads that
    // are due, ends a rewarded video that has played out, then delivers the queued events.
    void update(double real_now);

    // What to draw over the UI this frame.
    AdsDrawList draw_list() const;
    // The same into a list kept by the caller from frame to frame: its room is reused.
    void draw_list(AdsDrawList& out) const;
    // A press at a reference-pixel position. True when the ads took it: a full-screen ad takes
    // every press (its close control closes it), a banner on screen takes the presses on it.
    bool handle_press(glm::vec2 ref_pos);
    // The back key: closes a full-screen ad (a rewarded video closed before its end pays nothing).
    bool handle_back();
    // Enter or the gamepad's A: presses the full-screen ad's close control once it is shown.
    bool press_close();
    // While true the game's UI must take no presses.
    bool overlay_shown() const;

    // One line per call the game makes and per event delivered, "ads <what>".
    void set_trace(std::function<void(const std::string& line)> sink);
    // New settings apply to loads started from now on; the fill sequence restarts from their seed.
    void set_settings(const AdsSettings& settings);
    const AdsSettings& settings() const;

private:
    std::shared_ptr<AdsCore> core_;
};

}  // namespace nq
