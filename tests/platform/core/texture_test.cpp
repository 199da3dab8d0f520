// Readable texture pixels: wrap modes, bilinear reads, and the generators game code relies on.
#include "platform/core/texture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nq {
namespace {

// A 4x2 image whose red channel is x/3 and green y: every pixel is distinguishable.
Texture ramp(Texture::Wrap wrap) {
    Texture t = make_solid_texture(4, 2, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    t.wrap = wrap;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            t.set_pixel(x, y, glm::vec4(static_cast<float>(x) / 3.0f, static_cast<float>(y), 0.0f, 1.0f));
    return t;
}

struct WrapCase {
    Texture::Wrap wrap;
    int x, y;    // asked for
    int ex, ey;  // the pixel that answers
};

TEST(TexturePixels, IndicesOutsideFollowTheWrapMode) {
    using W = Texture::Wrap;
    const WrapCase cases[] = {
        {W::repeat, 1, 1, 1, 1}, {W::repeat, 4, 0, 0, 0}, {W::repeat, -1, 0, 3, 0}, {W::repeat, -5, -1, 3, 1},
        {W::repeat, 9, 3, 1, 1}, {W::clamp, -1, 0, 0, 0}, {W::clamp, 7, 5, 3, 1},   {W::clamp, 2, -9, 2, 0},
    };
    for (const WrapCase& c : cases) {
        const Texture t = ramp(c.wrap);
        EXPECT_EQ(t.pixel(c.x, c.y), t.pixel(c.ex, c.ey)) << c.x << "," << c.y;
    }
    const Texture t = ramp(W::repeat);
    EXPECT_NEAR(t.pixel(3, 1).r, 1.0f, 1e-6f);
    EXPECT_NEAR(t.pixel(3, 1).g, 1.0f, 1e-6f);
}

TEST(TexturePixels, MalformedTextureReadsTransparentBlack) {
    Texture t;
    t.width = 4;
    t.height = 4;
    t.rgba.resize(10);  // too short for 4x4
    EXPECT_FALSE(t.valid());
    EXPECT_EQ(t.pixel(1, 1), glm::vec4(0.0f));
    EXPECT_EQ(t.sample({0.5f, 0.5f}), glm::vec4(0.0f));
    EXPECT_EQ(Texture{}.pixel(0, 0), glm::vec4(0.0f));
}

TEST(TexturePixels, SampleBlendsNeighboursAndWrapsAcrossTheEdge) {
    const Texture t = ramp(Texture::Wrap::repeat);
    // Halfway between the centres of pixels 1 and 2 of the first row.
    EXPECT_NEAR(t.sample({0.5f, 0.25f}).r, 0.5f, 1e-3f);
    // u = 0 lies between the last and the first pixel when repeating...
    EXPECT_NEAR(t.sample({0.0f, 0.25f}).r, 0.5f, 1e-3f);
    // ...and on the first pixel when clamped.
    EXPECT_NEAR(ramp(Texture::Wrap::clamp).sample({0.0f, 0.25f}).r, 0.0f, 1e-3f);
}

TEST(TextureGenerators, NoiseIsRepeatableVariedAndTiles) {
    const Texture a = make_noise_texture(64, 4, 3, 7), b = make_noise_texture(64, 4, 3, 7);
    const Texture c = make_noise_texture(64, 4, 3, 8);
    ASSERT_TRUE(a.valid());
    EXPECT_EQ(a.rgba, b.rgba);
    EXPECT_NE(a.rgba, c.rgba);
    float lo = 1.0f, hi = 0.0f, inner = 0.0f, seam = 0.0f;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float v = a.pixel(x, y).r;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            EXPECT_EQ(a.pixel(x, y).a, 1.0f);
        }
        inner += std::abs(a.pixel(31, y).r - a.pixel(32, y).r);
        seam += std::abs(a.pixel(63, y).r - a.pixel(0, y).r);  // neighbours across the wrap
    }
    EXPECT_GT(hi - lo, 0.3f);
    EXPECT_LT(seam, inner * 3.0f + 0.5f);
}

TEST(TextureGenerators, CheckerAlternatesCells) {
    const glm::vec4 white(1.0f), black(0.0f, 0.0f, 0.0f, 1.0f);
    const Texture t = make_checker_texture(8, 2, white, black);
    EXPECT_EQ(t.pixel(0, 0), white);
    EXPECT_EQ(t.pixel(4, 0), black);
    EXPECT_EQ(t.pixel(4, 4), white);
    EXPECT_EQ(t.pixel(0, 7), black);
}

}  // namespace
}  // namespace nq
