#include "platform/ads_service/ad_screen_fit.h"

namespace nq {

namespace {

// One axis: [pos, pos + size) on a line of `from` units placed on a line of `to` units.
void fit_axis(float& pos, float& size, float from, float to) {
    constexpr float edge = 0.5f;
    const bool near = pos <= edge, far = pos + size >= from - edge;
    if (near && far) {
        size = to;  // spans it
        pos = 0.0f;
    } else if (far) {
        pos = to - size;
    } else if (!near) {
        pos = (pos + size * 0.5f) * (to / from) - size * 0.5f;
    }
}

}  // namespace

AdRect ad_rect_on_screen(const AdRect& rect, glm::vec2 screen) {
    AdRect r = rect;
    fit_axis(r.pos.x, r.size.x, ad_screen_size.x, screen.x);
    fit_axis(r.pos.y, r.size.y, ad_screen_size.y, screen.y);
    return r;
}

}  // namespace nq
