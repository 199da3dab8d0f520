#pragma once
// Where ads sit on screen and what the renderer draws for them, in the UI's reference pixels
// (1280x720, origin top-left, y down). Plain data: the render backend turns it into quads and text.
#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nq {

inline constexpr glm::vec2 ad_screen_size{1280.0f, 720.0f};
inline constexpr const char* ad_label = "TEST AD";

struct AdRect {
    glm::vec2 pos{0.0f};  // top-left corner
    glm::vec2 size{0.0f};

    bool contains(glm::vec2 p) const;
};

// A banner's size in the service's size unit, which is one reference pixel.
struct AdSize {
    int width = 0;
    int height = 0;
    bool full_width = false;  // adaptive: as wide as the screen, `height` tall

    static AdSize banner() { return {320, 50, false}; }
    static AdSize large_banner() { return {320, 100, false}; }
    static AdSize medium_rectangle() { return {300, 250, false}; }
    static AdSize full_banner() { return {468, 60, false}; }
    static AdSize leaderboard() { return {728, 90, false}; }
    static AdSize adaptive_full_width() { return {0, 50, true}; }
    static AdSize custom(int width, int height) { return {width, height, false}; }

    std::string describe() const;  // "320x50", "fullx50"
};

enum class AdPosition : std::uint8_t {
    top,     // top edge, centred
    bottom,  // bottom edge, centred
    top_left,
    top_right,
    bottom_left,
    bottom_right,
    centre,  // centre of the screen
};

const char* to_string(AdPosition position);

// The banner's size clamped to the screen (a negative side counts as 0), anchored at its position.
AdRect banner_rect(AdSize size, AdPosition position);
// A full-screen ad covers the whole screen; its close control sits at the top-left corner, far from
// the pause and view buttons the game keeps at the top right.
AdRect ad_overlay_rect();
AdRect ad_close_rect();

struct AdBannerDraw {
    AdRect rect;
    std::string label;  // "TEST AD"
};

enum class AdOverlayKind : std::uint8_t {
    interstitial,
    rewarded_video,
};

struct AdOverlayDraw {
    AdOverlayKind kind = AdOverlayKind::interstitial;
    AdRect screen;                 // the whole screen, drawn over everything
    std::string title;             // "TEST AD", big, in the middle
    std::string subtitle;          // what is playing: "Interstitial", "Rewarded video", "Reward earned"
    std::optional<int> countdown;  // whole seconds until a rewarded video has played to its end
    std::optional<AdRect> close;   // the close control, present once it may be pressed
};

// Everything the ads put on screen this frame, drawn on top of the UI: banners first, then the overlay.
struct AdsDrawList {
    std::vector<AdBannerDraw> banners;
    std::optional<AdOverlayDraw> overlay;
};

}  // namespace nq
