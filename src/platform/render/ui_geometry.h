#pragma once
// Private to the renderer: turns a UI draw list into one vertex stream and the few batches it
// needs (a batch ends only where the texture it samples changes: an image, or the glyph atlas
// after an image). Shapes are drawn by the UI shader
// from distance fields, so edges are anti-aliased; clipping is per vertex, so clip rects never
// split a batch. GL-free.
#include "platform/render/font.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/ui_draw_list.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace nq {

// What the UI fragment shader draws for a vertex.
enum class UiMode : std::uint8_t {
    box = 0,       // rounded box distance field: uv = offset from centre, shape = half size, radius, stroke
    ring = 1,      // uv = offset from centre, shape = outer, inner radius
    triangle = 2,  // shape.xyz = distance to each edge
    image = 3,     // uv samples the image
    glyph = 4,     // uv samples the glyph atlas coverage
};

struct UiVertex {
    glm::vec2 pos{0.0f};  // drawable pixels
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    glm::vec4 shape{0.0f};
    glm::vec4 extra{0.0f};  // mode, feather
    glm::vec4 clip{0.0f};   // min x, min y, max x, max y in drawable pixels
};

struct UiBatch {
    std::shared_ptr<const Texture> image;  // none: the batch samples the glyph atlas
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
};

class UiGeometry {
public:
    // scale maps window pixels to drawable pixels. Returns false when the glyph atlas ran out
    // of room (some glyphs are then missing: clear the atlas and build again).
    bool build(const UiDrawList& list, float scale, const FontSet& fonts, GlyphAtlas& atlas);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }

private:
    void quad(const UiVertex& top_left, const UiVertex& bottom_right, glm::vec4 color_bottom);
    void add_box(const UiCommand& c, glm::vec4 clip);
    void add_ring(const UiCommand& c, glm::vec4 clip);
    void add_triangle(const UiCommand& c, glm::vec4 clip);
    void add_image(const UiCommand& c, glm::vec4 clip);
    bool add_text(const UiCommand& c, glm::vec4 clip, const FontSet& fonts, GlyphAtlas& atlas);
    void use_image(const std::shared_ptr<const Texture>& image);
    void use_glyphs();

    float scale_ = 1.0f;
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiBatch> batches_;
    bool batch_has_glyphs_ = false;  // the last batch draws glyphs: it keeps the atlas
};

}  // namespace nq
