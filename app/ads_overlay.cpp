/*
 * Draws the ads service's banners and, when there is one, its full-screen ad on top of the game's
 * UI. Each frame draw() asks the service for its list, turns every rectangle from reference pixels
 * into screen pixels, and adds boxes and text to the draw list. The full-screen ad is added after
 * the banners so that it covers them too.
 */
#include "ads_overlay.h"

#include "platform/ads_service/ad_screen_fit.h"

#include <algorithm>
#include <string>

namespace nq {

void AdsOverlay::draw(const UiSystem& ui, UiDrawList& d) const {
    ads_.draw_list(list_);
    const AdsDrawList& list = list_;
    const float s = ui.scale();
    // Ads lay out on 1280x720 reference pixels: placed on this screen's shape, then scaled.
    auto px = [&](const AdRect& ad) {
        const AdRect a = ad_rect_on_screen(ad, ui.screen());
        // Position and size take the same factor: at scale 1.5 an ad placed at x 100 and 200 wide
        // is drawn at x 150 and 300 wide.
        return UiRect{a.pos.x * s, a.pos.y * s, a.size.x * s, a.size.y * s};
    };
    for (const auto& b : list.banners) {
        const UiRect r = px(b.rect);
        d.box(r, {0.97f, 0.97f, 0.97f, 1.0f});
        d.outline(r, {0.55f, 0.55f, 0.6f, 1.0f}, 2.0f * s);
        // r.h is already scaled, so the cap is scaled too. At scale 1 a banner 50 high gets text
        // of 22.5, one 90 high would get 40.5 and stops at 26.
        d.text(r, b.label, std::min(r.h * 0.45f, 26.0f * s), {0.35f, 0.35f, 0.4f, 1.0f}, UiAlign::middle,
               UiAlign::middle, FontWeight::bold);
    }
    if (list.overlay) {
        const auto& o = *list.overlay;
        const UiRect r = px(o.screen);
        // Opaque: a full-screen ad hides the game's own screens (and their notices) entirely.
        d.gradient_box(r, {0.12f, 0.14f, 0.2f, 1.0f}, {0.04f, 0.05f, 0.08f, 1.0f});
        d.text({r.x, r.y + r.h * 0.32f, r.w, 90 * s}, o.title, 84 * s, {1, 1, 1, 1}, UiAlign::middle, UiAlign::middle,
               FontWeight::bold);
        d.text({r.x, r.y + r.h * 0.5f, r.w, 40 * s}, o.subtitle, 32 * s, {0.8f, 0.85f, 0.95f, 1}, UiAlign::middle,
               UiAlign::middle);
        if (o.countdown)
            d.text({r.x, r.y + r.h * 0.62f, r.w, 40 * s}, std::to_string(*o.countdown), 40 * s, {1, 0.85f, 0.3f, 1},
                   UiAlign::middle, UiAlign::middle, FontWeight::bold);
        if (o.close) {
            const UiRect c = px(*o.close);
            d.circle({c.x + c.w * 0.5f, c.y + c.h * 0.5f}, c.w * 0.45f, {1, 1, 1, 0.9f});
            d.text(c, "X", c.h * 0.55f, {0.1f, 0.1f, 0.15f, 1}, UiAlign::middle, UiAlign::middle, FontWeight::bold);
            // Keyboard and gamepad players see where Enter or A goes.
            if (ui.focus_visible()) {
                const glm::vec2 centre{c.x + c.w * 0.5f, c.y + c.h * 0.5f};
                // Both radii start from the disc's own 0.45 of the width, so the ring keeps its
                // gap of 3 reference pixels whatever the button's size.
                d.ring(centre, c.w * 0.45f + 9 * s, c.w * 0.45f + 3 * s, {1.0f, 0.86f, 0.2f, 1.0f});
            }
        }
    }
}

}  // namespace nq
