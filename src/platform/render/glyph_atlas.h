#pragma once
// A single-channel texture of rasterised glyphs, filled on demand as text is drawn: each face,
// pixel size and character is rasterised once, at its exact size, so text stays crisp.
// CPU only; the renderer uploads the rows that changed.
#include "platform/render/font.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace nq {

struct AtlasGlyph {
    glm::ivec2 origin{0};  // top-left texel in the atlas
    glm::ivec2 size{0};    // texels; zero for blank glyphs such as the space
    glm::ivec2 offset{0};  // top-left relative to the pen on the baseline
};

class GlyphAtlas {
public:
    static constexpr int max_pixel_size = 160;  // larger text is drawn from glyphs of this size

    explicit GlyphAtlas(int size = 1024);

    // The glyph of cp at px (rounded to whole pixels, 1..max_pixel_size), rasterised on first
    // use; nullptr when the atlas has no room left for it.
    const AtlasGlyph* glyph(const Font& font, char32_t cp, int px);
    // Forgets every glyph; the next requests rasterise them again.
    void clear();

    int size() const { return size_; }
    const std::vector<std::uint8_t>& texels() const { return texels_; }
    // Rows [first, last) changed since the last call; false when none did.
    bool take_dirty_rows(int& first, int& last);

private:
    struct Key {
        const Font* font;
        char32_t cp;
        int px;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    int size_;
    std::vector<std::uint8_t> texels_;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    int shelf_y_ = 0, shelf_height_ = 0, cursor_x_ = 0;  // shelf packing, 1 texel apart
    int dirty_first_ = 0, dirty_last_ = 0;
};

}  // namespace nq
