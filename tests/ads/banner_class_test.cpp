// A banner slot: where its banner sits, how big it is, and how it is made on first use.
#include "ads/banner_class.h"

#include "ads/ads_world.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

// Drives BannerClass slots from raw field values to calls on the ads service. The position and
// size tests set public fields on a fresh slot and read back what it derives, with no world
// running. The show test needs more, in order: a started scene, a started ads service, then
// ShowBanner, which makes the banner on first use. It judges the outcome by the logged service
// calls and by the draw list.
TEST(BannerClassPosition, EachValueMapsToItsPlaceAndAnythingElseToTheCentre) {
    const std::pair<int, AdPosition> cases[] = {
        {0, AdPosition::top},          {1, AdPosition::top_right},   {2, AdPosition::top_left}, {3, AdPosition::bottom},
        {4, AdPosition::bottom_right}, {5, AdPosition::bottom_left}, {6, AdPosition::centre},   {7, AdPosition::centre},
        {-1, AdPosition::centre},      {1000, AdPosition::centre},
    };
    for (const auto& [value, position] : cases) {
        BannerClass slot;
        // The cast carries numbers with no place of their own, such as 7, -1 and 1000, into
        // BannerPosition(), which must answer centre for them as it does for 6.
        slot.Banner_Sample_Position = static_cast<BannerSamplePositions>(value);
        EXPECT_EQ(slot.BannerPosition(), position) << value;
    }
}

TEST(BannerClassSize, PresetsCustomSizesAndUnknownPresets) {
    struct Case {
        bool preset;
        int value, width, height;  // value: the preset, or unused for a custom size
        const char* expected;
    };
    const Case cases[] = {
        {true, 0, 0, 0, "320x50"},       {true, 1, 0, 0, "320x100"},      {true, 2, 0, 0, "300x250"},
        {true, 3, 0, 0, "fullx50"},      {true, 4, 0, 0, "320x50"},       {true, -2, 0, 0, "320x50"},
        {false, 0, 310, 120, "310x120"}, {false, 2, 300, 250, "300x250"}, {false, 0, 1000, 10, "320x50"},
        {false, 0, -5, 900, "300x250"},  // held to the editor's limits
    };
    // A custom width and height are held to their limits separately: 1000x10 becomes 320x50, and
    // -5x900 becomes 300x250. An unknown preset such as 4 or -2 falls back to 320x50.
    for (const Case& c : cases) {
        BannerClass slot;
        slot.UseBannerSampleSize = c.preset;
        slot.Banner_Sample_Sizes = static_cast<BannerSampleSizes>(c.value);
        slot.BannerWidth = c.width;
        slot.BannerHeight = c.height;
        EXPECT_EQ(slot.BannerSize().describe(), c.expected) << c.preset << " " << c.value << " " << c.width;
    }
}

TEST(BannerClassShow, SlotWithoutABannerMakesLoadsAndHidesOneThenShowsIt) {
    test::AdsWorld w;
    w.game.start("GamePlay");
    w.ads().start([] {});
    BannerClass slot;
    slot.Id = "unit-a";
    slot.Banner_Sample_Position = BannerSamplePositions::TopLeft;
    slot.Banner_Sample_Sizes = BannerSampleSizes::LargeBanner320x100_Phone_Tablets;
    // Hiding or destroying a slot that has no banner yet must do nothing, and above all must not
    // create one.
    slot.HideBanner();
    slot.DestroyBanner();
    EXPECT_FALSE(slot.bannerAd);
    w.mark();
    slot.ShowBanner(w.engine());
    ASSERT_TRUE(slot.bannerAd);
    const auto calls = w.lines("ads banner");
    // The order counts: the new banner is hidden after its load is requested, and the show comes
    // last.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_NE(calls[0].find("banner create unit=unit-a size=320x100 position=top_left"), std::string::npos);
    EXPECT_NE(calls[1].find("banner load unit=unit-a"), std::string::npos);
    EXPECT_NE(calls[2].find("banner hide"), std::string::npos);
    EXPECT_NE(calls[3].find("banner show"), std::string::npos);
    w.run(0.6);
    const auto banners = w.ads().draw_list().banners;
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].rect.pos, glm::vec2(0, 0));
    EXPECT_EQ(banners[0].rect.size, glm::vec2(320, 100));

    w.mark();
    slot.ShowBanner(w.engine());
    EXPECT_EQ(w.count("ads banner create"), 0) << "the slot keeps its banner";
    // A set bannerAd does not mean a banner is on screen, since destroying leaves it set; the draw
    // list tells.
    slot.DestroyBanner();
    EXPECT_TRUE(slot.bannerAd) << "kept, inert, after it is destroyed";
    EXPECT_TRUE(w.ads().draw_list().banners.empty());
}

}  // namespace
}  // namespace nq
