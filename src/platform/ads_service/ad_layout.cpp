/*
 * Works out where ads lie on the reference screen, with y growing downward from the top edge. A
 * banner's size is first held to the screen and then placed by its anchor; the overlay fills the
 * screen, and its close button sits in the top-left corner.
 */
#include "platform/ads_service/ad_layout.h"

#include <algorithm>

namespace nq {

namespace {

constexpr float close_side = 64.0f;  // reference pixels; comfortably above a 48 px finger target
constexpr float close_margin = 16.0f;

}  // namespace

bool AdRect::contains(glm::vec2 p) const {
    // The right and bottom edges are excluded, so a point on the border of two touching rectangles
    // belongs to one only, and an empty rectangle contains nothing.
    return p.x >= pos.x && p.y >= pos.y && p.x < pos.x + size.x && p.y < pos.y + size.y;
}

std::string AdSize::describe() const {
    return (full_width ? std::string("full") : std::to_string(width)) + "x" + std::to_string(height);
}

const char* to_string(AdPosition position) {
    switch (position) {
    case AdPosition::top: return "top";
    case AdPosition::bottom: return "bottom";
    case AdPosition::top_left: return "top_left";
    case AdPosition::top_right: return "top_right";
    case AdPosition::bottom_left: return "bottom_left";
    case AdPosition::bottom_right: return "bottom_right";
    case AdPosition::centre: return "centre";
    }
    // Reached only by a value outside the enumerators.
    return "centre";
}

AdRect banner_rect(AdSize size, AdPosition position) {
    const float width =
        size.full_width ? ad_screen_size.x : std::clamp(static_cast<float>(size.width), 0.0f, ad_screen_size.x);
    // The clamps keep right and bottom from going negative, so an oversized banner starts at 0.
    const float height = std::clamp(static_cast<float>(size.height), 0.0f, ad_screen_size.y);
    // On a screen 1000 wide, a 300 wide banner gets right = 700 and mid_x = 350.
    const float left = 0.0f, right = ad_screen_size.x - width, mid_x = right * 0.5f;
    const float top = 0.0f, bottom = ad_screen_size.y - height, mid_y = bottom * 0.5f;

    glm::vec2 pos{mid_x, mid_y};
    switch (position) {
    case AdPosition::top: pos = {mid_x, top}; break;
    case AdPosition::bottom: pos = {mid_x, bottom}; break;
    case AdPosition::top_left: pos = {left, top}; break;
    case AdPosition::top_right: pos = {right, top}; break;
    case AdPosition::bottom_left: pos = {left, bottom}; break;
    case AdPosition::bottom_right: pos = {right, bottom}; break;
    case AdPosition::centre: break;
    }
    return {pos, {width, height}};
}

AdRect ad_overlay_rect() { return {{0.0f, 0.0f}, ad_screen_size}; }

AdRect ad_close_rect() { return {{close_margin, close_margin}, {close_side, close_side}}; }

}  // namespace nq
