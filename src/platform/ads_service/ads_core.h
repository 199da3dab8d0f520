#pragma once
// Private to the ads service: the state its ads share, held by the service and reached by each ad
// through a weak handle, so an ad that outlives the service does nothing.
#include "platform/ads_service/ad_layout.h"
#include "platform/ads_service/ad_load.h"
#include "platform/ads_service/ads_settings.h"
#include "platform/ads_service/banner_ad.h"
#include "platform/ads_service/interstitial_ad.h"
#include "platform/ads_service/rewarded_video_ad.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace nq {

class AdsCore final {
public:
    explicit AdsCore(const AdsSettings& settings);

    void set_settings(const AdsSettings& settings);
    const AdsSettings& settings() const { return settings_; }

    void start(std::function<void()> on_started);
    bool started() const { return started_; }

    void add_banner(const std::shared_ptr<BannerAd>& banner);
    void add_interstitial(const std::shared_ptr<InterstitialAd>& interstitial);
    void set_rewarded(std::shared_ptr<RewardedVideoAd> rewarded) { rewarded_ = std::move(rewarded); }
    const std::shared_ptr<RewardedVideoAd>& rewarded() const { return rewarded_; }

    void log(const std::string& line) const;
    // Starts a load on the clock; its outcome is decided now, its event comes when it is due.
    void begin_load(AdLoad& load);
    // Puts a full-screen ad up. False when another one is up already.
    bool show_overlay(std::shared_ptr<InterstitialAd> interstitial);
    bool show_overlay(std::shared_ptr<RewardedVideoAd> rewarded);
    bool overlay_shown() const { return overlay_.has_value(); }
    // Enter or the gamepad's A on a full-screen ad: its close control, once it may be pressed.
    bool press_close();

    void update(double real_now);
    AdsDrawList draw_list() const;
    void draw_list(AdsDrawList& out) const;  // into a list kept from frame to frame
    bool handle_press(glm::vec2 ref_pos);
    bool handle_back();

    void set_trace(std::function<void(const std::string&)> sink) { trace_ = std::move(sink); }

private:
    struct Event {
        std::string line;  // traced when delivered
        std::function<void()> deliver;
    };

    struct Overlay {
        std::shared_ptr<InterstitialAd> interstitial;  // exactly one of the two is set
        std::shared_ptr<RewardedVideoAd> rewarded;
        double shown_at = 0.0;  // real seconds
        bool watched = false;   // rewarded: played to its end and paid
    };

    void post(std::string line, std::function<void()> deliver);
    template <class Ad>
    void finish_load_if_due(const std::shared_ptr<Ad>& ad, const char* kind);
    bool close_shown() const;
    void close_overlay();

    AdsSettings settings_;
    std::mt19937_64 random_;
    std::function<void(const std::string&)> trace_;
    double now_ = 0.0;  // real seconds, as of the last update()
    bool started_ = false;

    std::vector<std::weak_ptr<BannerAd>> banners_;  // in creation order
    std::vector<std::weak_ptr<InterstitialAd>> interstitials_;
    std::shared_ptr<RewardedVideoAd> rewarded_;
    std::optional<Overlay> overlay_;
    std::vector<Event> queue_;
};

}  // namespace nq
