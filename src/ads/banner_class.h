#pragma once
// One banner slot of the ads manager, filled by the scene: its ad unit, where it sits and how big
// it is, and the banner the ads service made for it.
#include "platform/ads_service/ad_layout.h"
#include "platform/ads_service/ad_request.h"
#include "platform/ads_service/banner_ad.h"

#include <memory>
#include <string>

namespace nq {

class Engine;

// Screen positions; any other value (negative ones too) puts the banner in the centre of the screen.
enum class BannerSamplePositions : int {
    TopCentre = 0,
    TopRight = 1,
    TopLeft = 2,
    BottomCentre = 3,
    BottomRight = 4,
    BottomLeft = 5,
    ScreenCentre = 6,
};

// Preset sizes, in the ads service's size unit.
enum class BannerSampleSizes : int {
    StandardBanner320x50_Phone_Tablets = 0,
    LargeBanner320x100_Phone_Tablets = 1,
    MediumRectangle300x250_Phone_Tablets = 2,
    AdaptiveBannerFullWidth = 3,  // full screen width, the service's adaptive height
};

class BannerClass {
public:
    // The editor's limits for a custom size; a slot built in code is held to them too.
    static constexpr int min_width = 300, max_width = 320;
    static constexpr int min_height = 50, max_height = 250;

    std::string Name;  // a label for whoever lays out the scene; no code reads it
    std::string Id;    // ad unit
    BannerSamplePositions Banner_Sample_Position = BannerSamplePositions::BottomCentre;
    bool UseBannerSampleSize = true;  // false: BannerWidth x BannerHeight
    BannerSampleSizes Banner_Sample_Sizes = BannerSampleSizes::StandardBanner320x50_Phone_Tablets;
    int BannerWidth = 320;
    int BannerHeight = 50;
    std::shared_ptr<BannerAd> bannerAd;  // made on first use; kept (and inert) after it is destroyed

    // A preset outside the table gives the standard 320x50 banner.
    AdSize BannerSize() const;
    AdPosition BannerPosition() const;
    AdRequest CreateBannerRequest(Engine& engine) const;
    // Makes the banner, starts its load and hides it at once.
    void InitBanner(Engine& engine);
    void ShowBanner(Engine& engine);
    void HideBanner();
    void DestroyBanner();
};

}  // namespace nq
