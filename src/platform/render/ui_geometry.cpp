/*
 * Turns a UiDrawList into vertices, indices and batches for the UI shader. build walks the
 * commands in order, scales window pixels to drawable ones, and hands each command to the add
 * function for its shape. Those pack sizes, mode and clip into the vertices, so one program draws
 * every shape and only a change of texture starts a new batch. Order is kept throughout, since
 * later shapes are painted over earlier ones.
 */
#include "platform/render/ui_geometry.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>

namespace nq {

namespace {

// Bounds far beyond the screen let the shader's clip test run the same way for commands without a
// clip.
constexpr float no_clip = 1e9f;

glm::vec4 extra_for(UiMode mode, float feather = 1.0f) { return {static_cast<float>(mode), feather, 0.0f, 0.0f}; }

// Both ends have to be transparent: a gradient from clear to solid is still drawn.
bool invisible(glm::vec4 a, glm::vec4 b) { return a.a <= 0.0f && b.a <= 0.0f; }

}  // namespace

// Returns false if the atlas could not supply some glyph. Everything else is still built, so the
// result can be drawn with those glyphs left out.
bool UiGeometry::build(const UiDrawList& list, float scale, const FontSet& fonts, GlyphAtlas& atlas) {
    scale_ = scale > 0.0f ? scale : 1.0f;
    vertices_.clear();
    indices_.clear();
    // One batch exists from the start, so batches_.back() is valid in all the add functions. It
    // stays, with no indices, when nothing is drawn.
    batches_.assign(1, UiBatch{});
    batch_has_glyphs_ = false;
    bool complete = true;
    for (const UiCommand& c : list.commands()) {
        glm::vec4 clip(-no_clip, -no_clip, no_clip, no_clip);
        if (c.clip) {
            // Skipped text asks the atlas for no glyphs and cannot make the result incomplete.
            if (c.clip->w <= 0.0f || c.clip->h <= 0.0f) continue;
            clip = glm::vec4(c.clip->x, c.clip->y, c.clip->x + c.clip->w, c.clip->y + c.clip->h) * scale_;
        }
        switch (c.shape) {
        case UiShape::box: add_box(c, clip); break;
        case UiShape::ring: add_ring(c, clip); break;
        case UiShape::triangle: add_triangle(c, clip); break;
        case UiShape::image: add_image(c, clip); break;
        // add_text stands first in the && so that it runs even after an earlier text came out
        // incomplete.
        case UiShape::text: complete = add_text(c, clip, fonts, atlas) && complete; break;
        }
    }
    if (batches_.back().index_count == 0 && batches_.size() > 1) batches_.pop_back();
    return complete;
}

// Boxes, rings and triangles sample no texture and can join whichever batch is open. For example
// box, image A, box, text gives two batches: the first three with A, then the glyphs. A batch
// without an image is the one that may hold glyphs.
void UiGeometry::use_image(const std::shared_ptr<const Texture>& image) {
    UiBatch& current = batches_.back();
    if (current.image == image) return;
    if (!current.image && !batch_has_glyphs_) {  // nothing in the batch samples a texture yet
        current.image = image;
        return;
    }
    batches_.push_back(UiBatch{image, static_cast<std::uint32_t>(indices_.size()), 0});
    batch_has_glyphs_ = false;
}

void UiGeometry::use_glyphs() {
    if (batches_.back().image) batches_.push_back(UiBatch{nullptr, static_cast<std::uint32_t>(indices_.size()), 0});
    batch_has_glyphs_ = true;
}

// Four vertices spanning top_left..bottom_right; uv, colour and shape data of the corners
// between them are interpolated from the two given ones (colour: top to color_bottom).
void UiGeometry::quad(const UiVertex& tl, const UiVertex& br, glm::vec4 color_bottom) {
    // The first index is taken before the insertion. The other two corners copy shape, extra and
    // clip from tl, so callers set these equally on tl and br. The colour of br is overwritten
    // with color_bottom, which is why callers leave it unset.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    UiVertex tr = tl, bl = tl, b = br;
    tr.pos.x = br.pos.x;
    tr.uv.x = br.uv.x;
    bl.pos.y = br.pos.y;
    bl.uv.y = br.uv.y;
    bl.color = color_bottom;
    b.color = color_bottom;
    vertices_.insert(vertices_.end(), {tl, tr, b, bl});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batches_.back().index_count += 6;
}

void UiGeometry::add_box(const UiCommand& c, glm::vec4 clip) {
    if (c.rect.w <= 0.0f || c.rect.h <= 0.0f || invisible(c.color, c.color_bottom)) return;
    const float s = scale_;
    const glm::vec2 lo(c.rect.x * s, c.rect.y * s), hi((c.rect.x + c.rect.w) * s, (c.rect.y + c.rect.h) * s);
    const glm::vec2 half = (hi - lo) * 0.5f;
    // Plain anti-aliasing stays one drawable pixel wide at any scale, while a blur grows with it:
    // at scale 2, feather 1 stays 1 and 8 becomes 16.
    const float feather = c.feather <= 1.0f ? 1.0f : c.feather * s;
    const float radius = std::clamp(c.radius * s, 0.0f, std::min(half.x, half.y));
    const float stroke = std::max(c.stroke * s, 0.0f);
    // Position and uv grow by the same amount, so one uv unit remains one pixel, as the shader's
    // distance needs. A 100 by 20 box with feather 1 grows by 1.5 and has uv from -51.5 to 51.5
    // across.
    const float grow = feather * 0.5f + 1.0f;  // room for the fading edge outside the box
    UiVertex tl, br;
    tl.pos = lo - grow;
    br.pos = hi + grow;
    tl.uv = -half - grow;
    br.uv = half + grow;
    tl.color = c.color;
    tl.shape = br.shape = {half.x, half.y, radius, stroke};
    tl.extra = br.extra = extra_for(UiMode::box, feather);
    tl.clip = br.clip = clip;
    quad(tl, br, c.color_bottom);
}

void UiGeometry::add_ring(const UiCommand& c, glm::vec4 clip) {
    const float s = scale_;
    const float outer = c.radius * s, inner = std::clamp(c.inner_radius * s, 0.0f, outer);
    if (outer <= 0.0f || invisible(c.color, c.color_bottom)) return;
    const glm::vec2 centre((c.rect.x + c.rect.w * 0.5f) * s, (c.rect.y + c.rect.h * 0.5f) * s);
    const float reach = outer + 1.5f;
    // With outer 20 and inner 18 the test is 16.5 > 10.75 and the band is used; with inner 8 it is
    // 6.5 and the square is cheap enough.
    if (inner - 1.5f > reach * 0.5f) {
        // A thin ring: a band of segments round it, not a square over its hole, so the shader
        // runs only near the band (the shape still comes from each pixel's distance to the centre).
        constexpr int segments = 16;
        // Straight segments cut inside their circle. On the inner side that only adds margin; on
        // the outer side the corners are pushed out until the middle of each segment touches
        // reach, here 21.5 / cos(11.25 degrees), about 21.92.
        const float in = inner - 1.5f, out = reach / std::cos(glm::pi<float>() / segments);
        UiVertex v;
        v.color = c.color;
        v.shape = {outer, inner, 0.0f, 0.0f};
        v.extra = extra_for(UiMode::ring);
        v.clip = clip;
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        for (int i = 0; i < segments; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / segments;
            const glm::vec2 dir(std::cos(a), std::sin(a));
            for (const float r : {in, out}) {
                v.uv = dir * r;
                v.pos = centre + v.uv;
                // The colour runs from top to bottom across the ring's square, as on a whole one.
                const float down = std::clamp((v.uv.y + reach) / (2.0f * reach), 0.0f, 1.0f);
                v.color = c.color + (c.color_bottom - c.color) * down;
                vertices_.push_back(v);
            }
        }
        // Each step i owns two vertices, inner then outer. The modulo closes the band: segment 15
        // joins vertices 30 and 31 to 0 and 1.
        for (std::uint32_t i = 0; i < segments; ++i) {
            const std::uint32_t a = base + 2 * i, b = base + 2 * ((i + 1) % segments);
            indices_.insert(indices_.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
        batches_.back().index_count += 6 * segments;
        return;
    }
    UiVertex tl, br;
    tl.pos = centre - reach;
    br.pos = centre + reach;
    tl.uv = glm::vec2(-reach);
    br.uv = glm::vec2(reach);
    tl.color = c.color;
    tl.shape = br.shape = {outer, inner, 0.0f, 0.0f};
    tl.extra = br.extra = extra_for(UiMode::ring);
    tl.clip = br.clip = clip;
    quad(tl, br, c.color_bottom);
}

void UiGeometry::add_triangle(const UiCommand& c, glm::vec4 clip) {
    const glm::vec2 a = c.points[0] * scale_, b = c.points[1] * scale_, d = c.points[2] * scale_;
    // Twice the area, without sign, so either winding works. Divided by an edge length it gives
    // the height over that edge: (0, 0), (6, 0), (0, 8) has 48 and heights 4.8, 6 and 8.
    // Coinciding points give 0 and return before any division by a zero length.
    const float area2 = std::abs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x));
    if (area2 < 1e-6f || c.color.a <= 0.0f) return;
    // Each vertex carries its distance to the opposite edge; interpolated, the three values are
    // the distances of every pixel to the three edges.
    const glm::vec3 height(area2 / glm::length(d - b), area2 / glm::length(a - d), area2 / glm::length(b - a));
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const glm::vec2 pts[3] = {a, b, d};
    for (int i = 0; i < 3; ++i) {
        UiVertex v;
        v.pos = pts[i];
        v.color = c.color;
        v.shape = glm::vec4(0.0f);
        v.shape[i] = height[i];
        v.extra = extra_for(UiMode::triangle);
        v.clip = clip;
        vertices_.push_back(v);
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
    batches_.back().index_count += 3;
}

void UiGeometry::add_image(const UiCommand& c, glm::vec4 clip) {
    if (!c.texture || c.rect.w <= 0.0f || c.rect.h <= 0.0f || c.color.a <= 0.0f) return;
    // Comes after the early return, so that an image which is not drawn does not split a batch,
    // and before quad, which counts its indices into the last batch.
    use_image(c.texture);
    UiVertex tl, br;
    tl.pos = glm::vec2(c.rect.x, c.rect.y) * scale_;
    br.pos = glm::vec2(c.rect.x + c.rect.w, c.rect.y + c.rect.h) * scale_;
    tl.uv = c.uv_min;
    br.uv = c.uv_max;
    tl.color = c.color;
    tl.extra = br.extra = extra_for(UiMode::image);
    tl.clip = br.clip = clip;
    quad(tl, br, c.color_bottom);
}

bool UiGeometry::add_text(const UiCommand& c, glm::vec4 clip, const FontSet& fonts, GlyphAtlas& atlas) {
    const float px = c.text_size * scale_;
    // Written as a negation so that a NaN size is rejected too. Nothing to draw counts as
    // complete.
    if (!(px > 0.0f) || c.text.empty() || c.color.a <= 0.0f) return true;
    const Font& font = fonts.face(c.weight);
    // Glyphs are rasterised at whole pixel sizes while layout keeps the exact px: 15.6 uses size
    // 16 unscaled. Above the atlas limit the largest raster is stretched instead; at 1.5 times the
    // limit glyph_scale is 1.5.
    const int raster_px = std::clamp(static_cast<int>(std::lround(px)), 1, GlyphAtlas::max_pixel_size);
    const float glyph_scale =
        px > static_cast<float>(GlyphAtlas::max_pixel_size) ? px / static_cast<float>(raster_px) : 1.0f;

    std::vector<std::u32string> lines(1);
    for (char32_t cp : decode_utf8(c.text)) {
        if (cp == U'\n')
            lines.emplace_back();
        else
            lines.back().push_back(cp);
    }
    const float ascent = font.ascent(px), line_height = font.line_height(px);
    // Three lines take two line heights plus one ascent and descent. A newline at the end adds an
    // empty line that counts here as well.
    const float block = static_cast<float>(lines.size() - 1) * line_height + ascent + font.descent(px);
    const float rx = c.rect.x * scale_, ry = c.rect.y * scale_, rw = c.rect.w * scale_, rh = c.rect.h * scale_;
    float top = ry;
    if (c.align_y == UiAlign::middle)
        top = ry + (rh - block) * 0.5f;
    else if (c.align_y == UiAlign::end)
        top = ry + rh - block;

    const float inv_size = 1.0f / static_cast<float>(atlas.size());
    bool complete = true;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::u32string& line = lines[l];
        // Sums the same advances and kerning as the drawing loop below; the two must stay alike or
        // centred and right-aligned text shifts. In a rect of zero width, middle alignment centres
        // the line on rx.
        float width = 0.0f;
        for (std::size_t i = 0; i < line.size(); ++i)
            width += font.advance(line[i], px) + (i ? font.kerning(line[i - 1], line[i], px) : 0.0f);
        float pen = rx;
        if (c.align_x == UiAlign::middle)
            pen = rx + (rw - width) * 0.5f;
        else if (c.align_x == UiAlign::end)
            pen = rx + rw - width;
        // The start of the line and its baseline sit on whole pixels, which keeps unscaled glyphs
        // lined up with their texels.
        pen = std::round(pen);
        const float baseline = std::round(top + ascent + static_cast<float>(l) * line_height);
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i) pen += font.kerning(line[i - 1], line[i], px);
            // A missing glyph still advances the pen below, so the rest of the line stands where
            // it will once the glyph is there. A glyph with no area, such as a space, gets no quad
            // and does not affect batches.
            const AtlasGlyph* g = atlas.glyph(font, line[i], raster_px);
            if (!g)
                complete = false;
            else if (g->size.x > 0 && g->size.y > 0) {
                use_glyphs();
                UiVertex tl, br;
                tl.pos = {std::round(pen + static_cast<float>(g->offset.x) * glyph_scale),
                          baseline + static_cast<float>(g->offset.y) * glyph_scale};
                br.pos = tl.pos + glm::vec2(g->size) * glyph_scale;
                // Atlas positions are in texels; dividing by the atlas size brings them to 0..1.
                tl.uv = glm::vec2(g->origin) * inv_size;
                br.uv = glm::vec2(g->origin + g->size) * inv_size;
                tl.color = c.color;
                tl.extra = br.extra = extra_for(UiMode::glyph);
                tl.clip = br.clip = clip;
                quad(tl, br, c.color);
            }
            pen += font.advance(line[i], px);
        }
    }
    return complete;
}

}  // namespace nq
