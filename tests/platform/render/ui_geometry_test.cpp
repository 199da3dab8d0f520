// The UI draw list becomes one vertex stream: batches break only where the sampled texture changes,
// clipping travels with the vertices, and text lands where its alignment puts it.
#include "platform/render/ui_geometry.h"

#include <gtest/gtest.h>
#include <glm/common.hpp>

#include <algorithm>

namespace nq {
namespace {

// Feeds hand-made UiDrawLists to UiGeometry::build and checks the vertices, indices and batches
// that come out; the last test checks the draw list's own slots. A build also takes a scale, the
// fonts and a GlyphAtlas, and returns false when the atlas cannot hold the text. Text placement is
// measured by bounding the glyph vertices in an Extent. It starts inside out, at 1e9 and -1e9, so
// the first vertex sets both corners, and it stays inside out when there are no glyphs.
struct Extent {
    glm::vec2 lo{1e9f}, hi{-1e9f};
};

// The mode of a shape travels in extra.x as a float, so it goes through int back to UiMode. The
// result bounds the corners of the glyph quads, not the ink inside them.
Extent glyph_extent(const UiGeometry& g) {
    Extent e;
    for (const UiVertex& v : g.vertices())
        if (static_cast<UiMode>(static_cast<int>(v.extra.x)) == UiMode::glyph) {
            e.lo = glm::min(e.lo, v.pos);
            e.hi = glm::max(e.hi, v.pos);
        }
    return e;
}

// The UI shader samples one texture: the batch's image, or the glyph atlas.
TEST(UiGeometryBatches, OnlyAChangeOfTheSampledTextureSplitsTheBatch) {
    auto a = std::make_shared<Texture>(make_solid_texture(2, 2, glm::vec4(1.0f)));
    auto b = std::make_shared<Texture>(make_solid_texture(2, 2, glm::vec4(0.5f)));
    UiDrawList list;
    // The box and the circle sample no texture and the clip is kept per vertex, so they share one
    // batch with "Play".
    list.box({0, 0, 100, 40}, glm::vec4(1.0f), 8.0f);
    list.text({0, 0, 100, 40}, "Play", 20.0f, glm::vec4(1.0f));
    list.push_clip({10, 10, 50, 50});
    list.circle({30, 30}, 10.0f, glm::vec4(1.0f));
    list.pop_clip();
    list.image({0, 50, 20, 20}, a);  // after glyphs: the atlas's batch ends
    // Samples nothing, so it stays in the batch of the two images around it, which use the same
    // texture.
    list.triangle({0, 0}, {10, 0}, {5, 8}, glm::vec4(1.0f));
    list.image({30, 50, 20, 20}, a);
    list.image({60, 50, 20, 20}, b);
    // Could sit on either side of the next break without changing the count; it is the text after
    // it that needs the fourth batch.
    list.box({0, 80, 10, 10}, glm::vec4(1.0f));
    list.text({0, 90, 100, 40}, "Go", 20.0f, glm::vec4(1.0f));  // back to the atlas

    GlyphAtlas atlas(256);
    UiGeometry g;
    ASSERT_TRUE(g.build(list, 1.0f, ui_fonts(), atlas));
    ASSERT_EQ(g.batches().size(), 4u);
    EXPECT_EQ(g.batches()[0].image, nullptr);
    EXPECT_EQ(g.batches()[1].image, a);
    EXPECT_EQ(g.batches()[2].image, b);
    EXPECT_EQ(g.batches()[3].image, nullptr);
    // The batches must cover the index list end to end: each starts where the one before stopped
    // and the last ends at its size, so no index is skipped or drawn twice.
    std::uint32_t next = 0;
    for (const UiBatch& batch : g.batches()) {
        EXPECT_EQ(batch.first_index, next);
        next += batch.index_count;
    }
    EXPECT_EQ(next, g.indices().size());
    for (std::size_t i = 0; i < g.batches().size(); ++i) {  // each batch's shapes sample only its texture
        const UiBatch& batch = g.batches()[i];
        for (std::uint32_t k = batch.first_index; k < batch.first_index + batch.index_count; ++k) {
            // Goes from index to vertex to mode. Glyphs need a batch without an image and images
            // need one with it; other modes are accepted in both.
            const auto mode = static_cast<UiMode>(static_cast<int>(g.vertices()[g.indices()[k]].extra.x));
            if (mode == UiMode::glyph) {
                EXPECT_EQ(batch.image, nullptr) << "batch " << i;
            }
            if (mode == UiMode::image) {
                EXPECT_NE(batch.image, nullptr) << "batch " << i;
            }
        }
    }
}

TEST(UiGeometryBatches, ClipTravelsWithTheVerticesAndEmptyClipsDrawNothing) {
    UiDrawList list;
    list.push_clip({10, 20, 100, 50});
    list.push_clip({50, 0, 100, 100});  // nested: the overlap is x 50..110, y 20..70
    list.box({0, 0, 200, 200}, glm::vec4(1.0f));
    list.pop_clip();
    list.pop_clip();
    list.push_clip({0, 0, 10, 10});
    list.push_clip({20, 20, 10, 10});  // no overlap
    list.box({0, 0, 200, 200}, glm::vec4(1.0f));

    GlyphAtlas atlas(64);
    UiGeometry g;
    g.build(list, 2.0f, ui_fonts(), atlas);
    // Four vertices are the one quad of the first box. The second box lies under an empty overlap
    // and adds none.
    ASSERT_EQ(g.vertices().size(), 4u);
    // Kept as left, top, right, bottom: x 50..110 and y 20..70, doubled. The rects given to
    // push_clip hold a width and height in their last two places instead.
    EXPECT_EQ(g.vertices()[0].clip, glm::vec4(100, 40, 220, 140)) << "in drawable pixels at scale 2";
}

struct AlignCase {
    UiAlign x, y;
    glm::vec2 expected_centre;  // of the ink, in a 200x100 rect at (100, 50)
};

TEST(UiGeometryText, AlignmentPlacesTheInk) {
    const float width = measure_text("Fly", 30.0f);
    // The rect spans x 100..300 and y 50..150, so its centre is (200, 100). Text at the start has
    // its centre half a width right of 100, and text at the end half a width left of 300. The
    // width is measured, so the expected values follow the font.
    const AlignCase cases[] = {
        {UiAlign::middle, UiAlign::middle, {200.0f, 100.0f}},
        {UiAlign::start, UiAlign::middle, {100.0f + width * 0.5f, 100.0f}},
        {UiAlign::end, UiAlign::middle, {300.0f - width * 0.5f, 100.0f}},
    };
    for (const AlignCase& c : cases) {
        UiDrawList list;
        list.text({100, 50, 200, 100}, "Fly", 30.0f, glm::vec4(1.0f), c.x, c.y);
        GlyphAtlas atlas(256);
        UiGeometry g;
        ASSERT_TRUE(g.build(list, 1.0f, ui_fonts(), atlas));
        const Extent e = glyph_extent(g);
        const glm::vec2 centre = (e.lo + e.hi) * 0.5f;
        EXPECT_NEAR(centre.x, c.expected_centre.x, 4.0f);
        EXPECT_NEAR(centre.y, c.expected_centre.y, 6.0f);
    }
    UiDrawList top;
    top.text({100, 50, 200, 100}, "Fly", 30.0f, glm::vec4(1.0f), UiAlign::start, UiAlign::start);
    UiDrawList bottom;
    bottom.text({100, 50, 200, 100}, "Fly", 30.0f, glm::vec4(1.0f), UiAlign::start, UiAlign::end);
    GlyphAtlas atlas(256);
    UiGeometry g;
    g.build(top, 1.0f, ui_fonts(), atlas);
    // y grows downwards from 50 to 150. Each pair of checks keeps the glyphs inside the rect and
    // close to the edge they are aligned to: within 12 of the top here, within 15 of the bottom
    // below.
    EXPECT_GE(glyph_extent(g).lo.y, 50.0f);
    EXPECT_LT(glyph_extent(g).lo.y, 62.0f);
    g.build(bottom, 1.0f, ui_fonts(), atlas);
    EXPECT_LE(glyph_extent(g).hi.y, 150.0f);
    EXPECT_GT(glyph_extent(g).hi.y, 135.0f);
}

TEST(UiGeometryText, FullAtlasIsReportedSoTheRendererCanStartItAfresh) {
    UiDrawList list;
    list.text({0, 0, 500, 100}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 60.0f, glm::vec4(1.0f));
    GlyphAtlas tiny(64);
    UiGeometry g;
    // 26 letters at size 60 do not fit an atlas of 64. The same list and geometry then succeed
    // with a larger atlas, so a failed build leaves both usable.
    EXPECT_FALSE(g.build(list, 1.0f, ui_fonts(), tiny));
    GlyphAtlas roomy(1024);
    EXPECT_TRUE(g.build(list, 1.0f, ui_fonts(), roomy));
}

// Each shape is empty for its own reason: no width, no alpha, no area, no radius, no characters,
// no texture. A single vertex from one of them fails the test.
TEST(UiGeometryShapes, InvisibleAndDegenerateShapesAddNothing) {
    UiDrawList list;
    list.box({0, 0, 0, 10}, glm::vec4(1.0f));
    list.box({0, 0, 10, 10}, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    list.triangle({0, 0}, {5, 5}, {10, 10}, glm::vec4(1.0f));  // a line
    list.circle({5, 5}, 0.0f, glm::vec4(1.0f));
    list.text({0, 0, 10, 10}, "", 20.0f, glm::vec4(1.0f));
    list.image({0, 0, 10, 10}, nullptr);
    GlyphAtlas atlas(64);
    UiGeometry g;
    g.build(list, 1.0f, ui_fonts(), atlas);
    EXPECT_TRUE(g.vertices().empty());
}

// The list keeps its slots from frame to frame: a slot once a long text or an image holds
// nothing of it when the next frame puts another shape there.
TEST(UiDrawListSlots, AFrameDrawnAgainShowsOnlyWhatItDrew) {
    auto tex = std::make_shared<Texture>(make_solid_texture(2, 2, glm::vec4(1.0f)));
    UiDrawList list;
    // The long text takes slot 0 and the image slot 1. After clear, the box lands on the old text
    // and "Play" on the old image, so each new shape meets leftovers of another kind.
    list.text({0, 0, 100, 40}, "A label longer than a short string", 20.0f, glm::vec4(1.0f));
    list.image({0, 50, 20, 20}, tex);
    list.text({0, 0, 100, 40}, "Third", 20.0f, glm::vec4(1.0f));
    list.clear();
    EXPECT_TRUE(list.commands().empty());
    // A count of 1 means tex is the sole owner. A slot that kept its pointer would hold the
    // texture alive until something else was drawn there.
    EXPECT_EQ(tex.use_count(), 1) << "a cleared list lets go of the images it drew";

    list.box({0, 0, 10, 10}, glm::vec4(1.0f));
    list.text({0, 0, 100, 40}, "Play", 20.0f, glm::vec4(1.0f));
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[0].shape, UiShape::box);
    // A box is given no text of its own, so a slot reused without a reset would still show the
    // long label here.
    EXPECT_TRUE(list.commands()[0].text.empty());
    EXPECT_EQ(list.commands()[1].shape, UiShape::text);
    EXPECT_EQ(list.commands()[1].text, "Play");
    EXPECT_EQ(list.commands()[1].texture, nullptr);
}

}  // namespace
}  // namespace nq
