/*
 * Turns a slot's settings into a size, a position and a request for the ads service, and drives
 * the banner made from them. The first show builds the banner, hidden, and then brings it up;
 * later shows reuse it. Hiding or destroying a slot whose banner was never made does nothing.
 */
#include "ads/banner_class.h"

#include "ads/ad_consent.h"
#include "platform/ads_service/ads_system.h"
#include "platform/core/engine.h"

#include <algorithm>

namespace nq {

AdSize BannerClass::BannerSize() const {
    // A custom size is forced into the limits: 400 x 40 becomes 320 x 50.
    if (!UseBannerSampleSize)
        return AdSize::custom(std::clamp(BannerWidth, min_width, max_width),
                              std::clamp(BannerHeight, min_height, max_height));
    switch (Banner_Sample_Sizes) {
    case BannerSampleSizes::StandardBanner320x50_Phone_Tablets: return AdSize::banner();
    case BannerSampleSizes::LargeBanner320x100_Phone_Tablets: return AdSize::large_banner();
    case BannerSampleSizes::MediumRectangle300x250_Phone_Tablets: return AdSize::medium_rectangle();
    case BannerSampleSizes::AdaptiveBannerFullWidth: return AdSize::adaptive_full_width();
    }
    return AdSize::banner();
}

AdPosition BannerClass::BannerPosition() const {
    switch (Banner_Sample_Position) {
    case BannerSamplePositions::TopCentre: return AdPosition::top;
    case BannerSamplePositions::TopRight: return AdPosition::top_right;
    case BannerSamplePositions::TopLeft: return AdPosition::top_left;
    case BannerSamplePositions::BottomCentre: return AdPosition::bottom;
    case BannerSamplePositions::BottomRight: return AdPosition::bottom_right;
    case BannerSamplePositions::BottomLeft: return AdPosition::bottom_left;
    // Shares the return below with values outside the enum, so 6 and -1 both end in the centre.
    case BannerSamplePositions::ScreenCentre: break;
    }
    return AdPosition::centre;
}

AdRequest BannerClass::CreateBannerRequest(Engine& engine) const { return consent_ad_request(engine.prefs()); }

void BannerClass::InitBanner(Engine& engine) {
    bannerAd = ads_service(engine).create_banner(Id, BannerSize(), BannerPosition());
    bannerAd->load(CreateBannerRequest(engine));
    // Hidden straight after the load starts, so a banner prepared ahead stays out of sight until
    // ShowBanner.
    bannerAd->hide();
}

void BannerClass::ShowBanner(Engine& engine) {
    if (!bannerAd) InitBanner(engine);
    bannerAd->show();
}

void BannerClass::HideBanner() {
    if (bannerAd) bannerAd->hide();
}

void BannerClass::DestroyBanner() {
    // The pointer stays set, so a later ShowBanner finds it and makes no second banner.
    if (bannerAd) bannerAd->destroy();
}

}  // namespace nq
