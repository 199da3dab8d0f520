// Text measuring and glyphs without a window: the UI lays text out with these widths, and the
// renderer draws glyphs from the same faces.
#include "platform/render/font.h"
#include "platform/render/glyph_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

namespace nq {
namespace {

// These tests check text widths, glyph bitmaps, UTF-8 decoding and the packing of glyphs into an
// atlas, without a window. Most font checks compare one measurement with another, such as bold
// against regular, so they don't depend on exact font metrics. The ink count stands in for looking
// at a glyph: it is the number of pixels with coverage above 64, about a quarter of full, so faint
// edges are left out. The atlas tests take glyphs from the same UI face and follow them through
// caching, upload marking, refusal when full and clearing.
int ink(const GlyphBitmap& g) {
    return static_cast<int>(std::count_if(g.coverage.begin(), g.coverage.end(), [](std::uint8_t c) { return c > 64; }));
}

TEST(TextMeasure, WidthGrowsWithTextAndScalesWithSize) {
    EXPECT_EQ(measure_text("", 20.0f), 0.0f);
    const float hi = measure_text("Hi", 20.0f), hello = measure_text("Hello", 20.0f);
    EXPECT_GT(hi, 0.0f);
    EXPECT_GT(hello, hi);
    EXPECT_NEAR(measure_text("Hello", 40.0f), 2.0f * hello, 0.5f);
    // The widest line counts.
    EXPECT_FLOAT_EQ(measure_text("Hi\nHello\nHi", 20.0f), hello);
}

TEST(TextMeasure, DejaVuIsFoundAndBoldIsWider) {
    const FontSet& fonts = ui_fonts();
    // Stops here on the built-in face, since the comparisons below are about the installed fonts.
    ASSERT_FALSE(fonts.face(FontWeight::regular).is_builtin()) << "fonts-dejavu-core is a dependency";
    EXPECT_GT(measure_text("Landing gear", 24.0f, FontWeight::bold), measure_text("Landing gear", 24.0f));
    EXPECT_GT(fonts.face(FontWeight::regular).line_height(20.0f), 20.0f);
}

TEST(TextMeasure, FontconfigNamesTheDejaVuFacesAtTheirWeights) {
    const std::vector<std::string> regular = FontSet::fontconfig_files(false), bold = FontSet::fontconfig_files(true);
    // Both lists must hold something before their first entries are read below.
    ASSERT_FALSE(regular.empty()) << "fonts-dejavu-core is a dependency, and fontconfig knows it";
    ASSERT_FALSE(bold.empty());
    EXPECT_EQ(std::filesystem::path(regular[0]).filename(), "DejaVuSans.ttf");
    EXPECT_EQ(std::filesystem::path(bold[0]).filename(), "DejaVuSans-Bold.ttf");
    const FontSet fonts = FontSet::load_files(regular, bold);
    EXPECT_FALSE(fonts.face(FontWeight::regular).is_builtin());
    // If the bold list had loaded the regular face, the two widths would be equal.
    EXPECT_GT(fonts.face(FontWeight::bold).measure("Landing gear", 24.0f),
              fonts.face(FontWeight::regular).measure("Landing gear", 24.0f));
}

TEST(TextMeasure, MissingFontFallsBackToTheBuiltInFace) {
    // The folder doesn't exist, so even the bold weight has to come from the built-in face.
    const FontSet fonts = FontSet::load({"no/such/folder"});
    const Font& f = fonts.face(FontWeight::bold);
    EXPECT_TRUE(f.is_builtin());
    EXPECT_GT(f.measure("Coins 500", 20.0f), f.measure("Coins", 20.0f));
    EXPECT_GT(ink(f.rasterize(U'A', 20.0f)), 10);
    EXPECT_EQ(ink(f.rasterize(U' ', 20.0f)), 0);
    // Characters outside its ASCII table draw as a question mark instead of reading past it.
    EXPECT_EQ(f.rasterize(U'\u20AC', 20.0f).coverage, f.rasterize(U'?', 20.0f).coverage);
}

TEST(TextMeasure, GlyphsHaveInkAboveTheBaseline) {
    const Font& f = ui_fonts().face(FontWeight::regular);
    const GlyphBitmap a = f.rasterize(U'A', 32.0f);
    EXPECT_GT(ink(a), 40);
    // Rows count downwards from the baseline, so a glyph above it has a negative top, and top +
    // height is its lower edge.
    EXPECT_LT(a.top, 0);
    EXPECT_NEAR(static_cast<float>(a.top + a.height), 0.0f, 1.5f);  // 'A' sits on the baseline
}

struct Utf8Case {
    const char* text;
    std::u32string expected;
};

TEST(TextMeasure, Utf8DecodingReplacesMalformedBytes) {
    // Each rejected byte gives one U+FFFD, so the three surrogate bytes give three, while a lead
    // byte cut short gives one and the letter after it survives. Some literals are split in two
    // because a hex escape takes in any hex digits that follow: "\xC3A" would be read as one
    // escape.
    const Utf8Case cases[] = {
        {"Abc", U"Abc"},
        {"caf\xC3\xA9", U"caf\u00E9"},
        {"\xE2\x82\xAC"
         "5",
         U"\u20AC5"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC3"
         "A",
         U"\uFFFDA"},                             // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xFF", U"\uFFFD"},
        {"\xE2\x82", U"\uFFFD\uFFFD"},  // ends mid-sequence
    };
    for (const Utf8Case& c : cases) EXPECT_EQ(decode_utf8(c.text), c.expected) << c.text;
}

TEST(GlyphAtlasPacking, GlyphsAreRasterisedOnceAndPackedApart) {
    GlyphAtlas atlas(256);
    const Font& f = ui_fonts().face(FontWeight::regular);
    const AtlasGlyph* a = atlas.glyph(f, U'A', 24);
    ASSERT_NE(a, nullptr);
    int first = 0, last = 0;
    // Taking the rows also clears them. Without this first call the check after the cached lookup
    // would still see the upload of 'A'.
    ASSERT_TRUE(atlas.take_dirty_rows(first, last));
    EXPECT_EQ(atlas.glyph(f, U'A', 24), a);
    EXPECT_FALSE(atlas.take_dirty_rows(first, last)) << "a cached glyph is not uploaded again";
    const AtlasGlyph* b = atlas.glyph(f, U'B', 24);
    const AtlasGlyph* big = atlas.glyph(f, U'A', 48);
    ASSERT_TRUE(b && big);
    EXPECT_GT(big->size.y, a->size.y);
    // B is apart when it starts past A's right edge or below its bottom. The entry for A is read
    // after two more glyphs were added, so entries must stay where they are as the atlas fills.
    const bool apart = b->origin.x >= a->origin.x + a->size.x || b->origin.y >= a->origin.y + a->size.y;
    EXPECT_TRUE(apart);
    const AtlasGlyph* space = atlas.glyph(f, U' ', 24);
    ASSERT_NE(space, nullptr);
    // A space gets an entry of zero size, not null, because null means the atlas had no room.
    EXPECT_EQ(space->size, glm::ivec2(0));
}

TEST(GlyphAtlasPacking, FullAtlasRefusesThenStartsAfreshWhenCleared) {
    // So small that glyphs of 40 pixels soon fill it; the loop stops at the first refusal.
    GlyphAtlas atlas(64);
    const Font& f = ui_fonts().face(FontWeight::regular);
    int placed = 0;
    bool refused = false;
    for (char32_t cp = U'A'; cp <= U'Z' && !refused; ++cp) {
        if (atlas.glyph(f, cp, 40))
            ++placed;
        else
            refused = true;
    }
    EXPECT_TRUE(refused);
    EXPECT_GT(placed, 0);
    atlas.clear();
    EXPECT_NE(atlas.glyph(f, U'Z', 40), nullptr);
    // Both requests must lead to the same cached entry, so the size is capped before the lookup.
    EXPECT_EQ(atlas.glyph(f, U'A', 400), atlas.glyph(f, U'A', GlyphAtlas::max_pixel_size)) << "huge sizes are capped";
}

}  // namespace
}  // namespace nq
