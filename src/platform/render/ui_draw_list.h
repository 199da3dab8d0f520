#pragma once
// The UI's drawing, as an ordered list of shapes and text in window pixels that the renderer
// draws over the 3D view. Plain data: widgets fill it, headless runs can inspect it.
#include "platform/core/texture.h"
#include "platform/render/font.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nq {

// Window pixels, origin at the top-left.
struct UiRect {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};

// Where text sits inside its rect along one axis: left/top, centre, right/bottom.
enum class UiAlign : std::uint8_t {
    start,
    middle,
    end
};

enum class UiShape : std::uint8_t {
    box,       // rect, optionally rounded, outlined, with a vertical gradient or a soft edge
    ring,      // circle or ring centred in rect; radius outer, inner_radius inner (0: disc)
    triangle,  // points[0..2], for arrows and icons
    image,     // texture over rect between uv_min and uv_max, times color
    text,      // text aligned inside rect (a zero-size rect anchors it at a point)
};

struct UiCommand {
    UiShape shape = UiShape::box;
    UiRect rect;
    glm::vec4 color{1.0f};
    glm::vec4 color_bottom{1.0f};            // box: bottom edge colour, equal to color for a flat fill
    float radius = 0.0f;                     // box: corner radius; ring: outer radius
    float inner_radius = 0.0f;               // ring
    float stroke = 0.0f;                     // box: outline width; 0 fills
    float feather = 1.0f;                    // edge softness in pixels: 1 anti-aliases, larger blurs (shadows)
    glm::vec2 points[3]{};                   // triangle
    std::shared_ptr<const Texture> texture;  // image
    glm::vec2 uv_min{0.0f}, uv_max{1.0f};
    std::string text;         // UTF-8; '\n' breaks lines
    float text_size = 16.0f;  // em size in window pixels
    UiAlign align_x = UiAlign::start;
    UiAlign align_y = UiAlign::start;
    FontWeight weight = FontWeight::regular;
    std::optional<UiRect> clip;  // only the part inside is drawn
};

// Builds the command list; the clip stack intersects nested clip rects.
class UiDrawList {
public:
    void box(UiRect r, glm::vec4 color, float radius = 0.0f);
    void gradient_box(UiRect r, glm::vec4 top, glm::vec4 bottom, float radius = 0.0f);
    void outline(UiRect r, glm::vec4 color, float width, float radius = 0.0f);
    // A soft shadow: a box whose edge fades over softness pixels.
    void shadow(UiRect r, glm::vec4 color, float radius, float softness);
    void circle(glm::vec2 centre, float radius, glm::vec4 color);
    void ring(glm::vec2 centre, float radius, float inner_radius, glm::vec4 color);
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color);
    void image(UiRect r, std::shared_ptr<const Texture> texture, glm::vec4 tint = glm::vec4(1.0f),
               glm::vec2 uv_min = glm::vec2(0.0f), glm::vec2 uv_max = glm::vec2(1.0f));
    void text(UiRect r, std::string_view utf8, float size, glm::vec4 color, UiAlign align_x = UiAlign::start,
              UiAlign align_y = UiAlign::start, FontWeight weight = FontWeight::regular);
    void push_clip(UiRect r);
    void pop_clip();

    // The current clip applies to it as well. The command goes into the list's next slot.
    UiCommand& add(UiCommand command);
    void clear();
    std::span<const UiCommand> commands() const { return {commands_.data(), used_}; }

private:
    // The slots stay from frame to frame (cleared, only `used_` of them in the list), so that a
    // text drawn again reuses its slot's room: a steady frame allocates nothing.
    std::vector<UiCommand> commands_;
    std::size_t used_ = 0;
    std::vector<UiRect> clips_;
};

}  // namespace nq
