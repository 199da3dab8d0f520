/*
 * Packs rasterised glyphs into one square single-channel texel array, shelf under shelf. A request
 * is looked up by font, character and size; on a miss the bitmap is copied in at the shelf cursor
 * and the rows it touched are added to the dirty range. Taking that range resets it, so a renderer
 * uploads each change once. Clearing empties map, texels and shelves together, and glyph pointers
 * handed out before then dangle.
 */
#include "platform/render/glyph_atlas.h"

#include <algorithm>
#include <functional>

namespace nq {

namespace {
constexpr int padding = 1;  // empty texels around each glyph so linear filtering never bleeds
}

std::size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
    const std::size_t h = std::hash<const void*>()(k.font);
    return h ^
        (std::hash<std::uint64_t>()((static_cast<std::uint64_t>(k.cp) << 9) ^ static_cast<std::uint64_t>(k.px)) +
         0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

GlyphAtlas::GlyphAtlas(int size)
    : size_(std::max(size, 64)), texels_(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0) {}

void GlyphAtlas::clear() {
    glyphs_.clear();
    std::fill(texels_.begin(), texels_.end(), 0);
    shelf_y_ = shelf_height_ = cursor_x_ = 0;
    // The zeroed texels have to reach the GPU copy as well, so the whole height counts as changed.
    dirty_first_ = 0;
    dirty_last_ = size_;
}

bool GlyphAtlas::take_dirty_rows(int& first, int& last) {
    if (dirty_last_ <= dirty_first_) return false;
    first = dirty_first_;
    last = dirty_last_;
    dirty_first_ = dirty_last_ = 0;
    return true;
}

const AtlasGlyph* GlyphAtlas::glyph(const Font& font, char32_t cp, int px) {
    px = std::clamp(px, 1, max_pixel_size);
    const Key key{&font, cp, px};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    const GlyphBitmap bitmap = font.rasterize(cp, static_cast<float>(px));
    AtlasGlyph g;
    g.size = {bitmap.width, bitmap.height};
    g.offset = {bitmap.left, bitmap.top};
    if (bitmap.width > 0 && bitmap.height > 0) {
        const int w = bitmap.width + padding, h = bitmap.height + padding;
        if (w > size_ || h > size_) return nullptr;
        // In an atlas of 64 with the cursor at 60, a glyph 5 wide takes 6 with padding; 66 > 64,
        // so it opens a shelf below the tallest glyph of this one.
        if (cursor_x_ + w > size_) {  // start a new shelf
            shelf_y_ += shelf_height_;
            shelf_height_ = 0;
            cursor_x_ = 0;
        }
        if (shelf_y_ + h > size_) return nullptr;
        g.origin = {cursor_x_, shelf_y_};
        for (int y = 0; y < bitmap.height; ++y)
            std::copy_n(bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width, bitmap.width,
                        texels_.begin() + static_cast<std::ptrdiff_t>(shelf_y_ + y) * size_ + cursor_x_);
        cursor_x_ += w;
        shelf_height_ = std::max(shelf_height_, h);
        if (dirty_last_ <= dirty_first_) {
            dirty_first_ = shelf_y_;
            dirty_last_ = shelf_y_ + bitmap.height;
        } else {
            dirty_first_ = std::min(dirty_first_, shelf_y_);
            dirty_last_ = std::max(dirty_last_, shelf_y_ + bitmap.height);
        }
    }
    // Map nodes keep their address when the table grows, so the pointer holds until clear().
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace nq
