#pragma once
// What the ads service shows, drawn over the game's screens: banners in their slots, and a
// full-screen ad that hides everything under it.
#include "platform/ads_service/ads_service.h"
#include "platform/render/scene_frame_builder.h"

namespace nq {

class AdsOverlay final : public UiOverlay {
public:
    explicit AdsOverlay(const AdsService& ads) : ads_(ads) {}
    void draw(const UiSystem& ui, UiDrawList& out) const override;

private:
    const AdsService& ads_;
    mutable AdsDrawList list_;  // kept from frame to frame: drawing the banners allocates nothing
};

}  // namespace nq
