/*
 * Feeds short ramps and a small stereo clip through a Resampler and compares the output with
 * samples worked out by hand. Each test builds one over a source vector, with a channel count and
 * a loop flag, then calls render with a buffer, its channel count and a rate. render returns the
 * number of output frames that came from the source and fills the rest of the buffer with zeros.
 * The read position carries over from one render call to the next, so the tests depend on the
 * order of those calls.
 */
#include "platform/audio/resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace nq {
namespace {

// Mono frames 0, 100, 200, ... 9900: every position is easy to read back.
std::vector<std::int16_t> ramp(int frames = 100) {
    std::vector<std::int16_t> v(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) v[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i * 100);
    return v;
}

TEST(Resampler, LoopRepeatsExactlyAcrossBlocksAndSeam) {
    const auto src = ramp();
    Resampler r(src, 1, true);
    std::vector<std::int16_t> out;
    // Uneven blocks, as the mixer hands them over.
    for (std::size_t block : {37u, 64u, 1u, 148u}) {
        std::vector<std::int16_t> b(block * 2);
        EXPECT_EQ(r.render(b, 2, 1.0), block);
        out.insert(out.end(), b.begin(), b.end());
    }
    // 37 + 64 + 1 + 148 = 250 frames of two samples. The blocks end at frames 37, 101, 102 and
    // 250, so the second and the last each cross a loop seam.
    ASSERT_EQ(out.size(), 250u * 2);
    for (std::size_t f = 0; f < 250; ++f) {
        ASSERT_EQ(out[2 * f], src[f % 100]) << f;
        ASSERT_EQ(out[2 * f + 1], src[f % 100]) << f;  // mono goes to both sides
    }
    EXPECT_FALSE(r.finished());
}

TEST(Resampler, RateScalesPlayingTimeAndInterpolates) {
    const auto src = ramp();
    {
        Resampler up(src, 1, false);
        // Prefilled with -1 so that the zeros checked from frame 50 on must have been written by
        // render.
        std::vector<std::int16_t> out(80, -1);
        EXPECT_EQ(up.render(out, 1, 2.0), 50u);  // an octave up: half the time
        EXPECT_TRUE(up.finished());
        EXPECT_EQ(out[10], src[20]);
        for (std::size_t f = 50; f < out.size(); ++f) ASSERT_EQ(out[f], 0) << "silence after the end";
    }
    {
        Resampler down(src, 1, false);
        std::vector<std::int16_t> out(300);
        EXPECT_EQ(down.render(out, 1, 0.5), 200u);
        EXPECT_EQ(out[1], 50);      // halfway between frames 0 and 1
        // Frame 199 reads position 99.5, halfway between 9900 and silence.
        EXPECT_EQ(out[199], 4950);  // the last frame fades toward silence, no jump
    }
    {
        Resampler loop(src, 1, true);
        std::vector<std::int16_t> out(199);
        loop.render(out, 1, 0.5);
        std::vector<std::int16_t> seam(1);
        loop.render(seam, 1, 0.5);  // position 99.5: between the last frame and the first
        EXPECT_EQ(seam[0], (9900 + 0) / 2);
    }
}

TEST(Resampler, StereoSourcesKeepTheirSidesOrMixToMono) {
    const std::vector<std::int16_t> src = {1000, -1000, 2000, -2000, 3000, -3000};
    Resampler stereo(src, 2, false);
    std::vector<std::int16_t> out(6);
    EXPECT_EQ(stereo.render(out, 2, 1.0), 3u);
    EXPECT_EQ(out, src);
    Resampler mono(src, 2, false);
    std::vector<std::int16_t> m(3, 7);
    // Each pair averages to zero, as in (1000 - 1000) / 2; the prefilled 7s show that render wrote
    // the samples.
    mono.render(m, 1, 1.0);
    EXPECT_EQ(m, (std::vector<std::int16_t>{0, 0, 0}));
}

TEST(Resampler, EmptyClipsAndWildRatesStayInsideTheSource) {
    std::vector<std::int16_t> out(64, 5);
    Resampler none;
    EXPECT_TRUE(none.finished());
    EXPECT_EQ(none.render(out, 2, 1.0), 0u);
    for (std::int16_t s : out) ASSERT_EQ(s, 0);

    const auto src = ramp(10);
    for (double rate : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN(), 1e12}) {
        SCOPED_TRACE(rate);
        Resampler r(src, 1, true);
        r.render(out, 1, rate);
        // A NaN position would fail this comparison too.
        EXPECT_GE(r.position(), 0.0);
        EXPECT_LT(r.position(), 10.0);
    }
}

}  // namespace
}  // namespace nq
