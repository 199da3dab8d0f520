/*
 * Checks the game's synthesized sounds by their samples, without playing them. The fixture
 * installs the sounds before each test, and the tests then fetch a cached clip, render a new copy
 * or open a stream, all by name. Length, loudness and loop seams are read straight from the
 * samples, while pitch is measured with a single-frequency filter. The music is further held to
 * stored hashes, and its stream is compared with its clip past the end of the loop.
 */
#include "content/sounds/game_sounds.h"
#include "platform/synth/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace nq {
namespace {

// Power of one frequency in channel 0 over [from, from + seconds), Hann-windowed (Goertzel).
double tone_power(const Clip& c, double hz, double from, double seconds) {
    // Seconds become frames here: at 44100 Hz a window from 0.15 s lasting 0.3 s starts at frame
    // 6615 and is 13230 frames long.
    const auto start = static_cast<std::size_t>(from * c.sample_rate);
    // The window keeps this length even if the clip ends sooner; the frames that are not there
    // then count as silence. It must be at least 2, since the window formula divides by n - 1.
    const auto n = static_cast<std::size_t>(seconds * c.sample_rate);
    const double w = 2.0 * std::numbers::pi * hz / c.sample_rate;
    const double k = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = 0; i < n && start + i < c.frames(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (n - 1));
        // Samples are interleaved, so stepping by the channel count picks the first channel out of
        // each frame.
        const double x = c.samples[(start + i) * c.channels] * hann;
        // The recurrence needs its last two results. s2 has to take over the old s1 before s1 is
        // overwritten, or the filter loses one of them.
        const double s = x + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The squared magnitude at `hz`, divided by n squared so that windows of different lengths
    // compare. A steady sine of amplitude A gives about A * A / 16 under this window, so 8000
    // gives about 4,000,000.
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / (static_cast<double>(n) * n);
}

// Installing in SetUp lets any one of these tests run alone, since none relies on an earlier test
// having registered the names.
class GameSounds : public ::testing::Test {
protected:
    void SetUp() override { install_game_sounds(); }
};

// What one clip must look like; both ends of the length range are allowed values.
struct Shape {
    const char* name;
    double min_seconds, max_seconds;
    int channels;
    bool loop;
};
const Shape shapes[] = {
    {"click", 0.01, 0.1, 1, false},      {"chime", 0.5, 2.5, 1, false},       {"hiss", 0.3, 2.0, 1, false},
    {"door", 0.2, 1.0, 1, false},        {"explosion", 1.2, 2.0, 1, false},   {"typing", 0.2, 1.0, 1, true},
    {"welcome", 1.5, 4.0, 1, false},     {"engine_prop", 0.5, 3.0, 1, true},  {"engine_jet", 0.5, 3.0, 1, true},
    {"truck_engine", 0.5, 3.0, 1, true}, {"music_menu", 30.0, 60.0, 2, true}, {"music_flight", 30.0, 60.0, 2, true},
};

TEST_F(GameSounds, EveryClipHasItsLengthLayoutAndLoopFlag) {
    // Equal counts, together with the name check on each row below, keep this table and the
    // installed clips matched: a new clip needs a new row.
    ASSERT_EQ(clip_names().size(), std::size(shapes)) << "a clip without a row here, or a row without a clip";
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(is_clip_name(s.name));
        const Clip& c = clip(s.name);
        EXPECT_EQ(c.sample_rate, 44100);
        EXPECT_EQ(c.channels, s.channels);
        // Whole frames only: a stereo clip with an odd sample count would have a last frame
        // without its right channel.
        EXPECT_EQ(c.samples.size() % static_cast<std::size_t>(c.channels), 0u);
        EXPECT_GE(c.seconds(), s.min_seconds);
        EXPECT_LE(c.seconds(), s.max_seconds);
        EXPECT_EQ(c.loop, s.loop);
    }
}

TEST_F(GameSounds, EveryClipIsAudibleWithHeadroomAndOneShotsEndInSilence) {
    for (std::string_view name : clip_names()) {
        SCOPED_TRACE(std::string(name));
        const Clip& c = clip(name);
        ASSERT_FALSE(c.empty());
        int peak = 0;
        // Widened to int before abs, so -32768 counts as 32768 and fails the full-scale check
        // below.
        for (std::int16_t s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LT(peak, 32767);  // never at full scale: nothing was clipped
        EXPECT_GT(peak, 8000);
        // Loops are exempt, as their end runs into their start. With a peak of 20000, a one-shot
        // may end at 200 at most and begin at 2000 at most.
        if (!c.loop) {
            // A sound cut off mid-wave ends on a click.
            EXPECT_LE(std::abs(static_cast<int>(c.samples.back())), peak / 100);
            EXPECT_LE(std::abs(static_cast<int>(c.samples.front())), peak / 10);
        }
    }
}

TEST_F(GameSounds, LoopsRunOnFromTheirLastFrameIntoTheirFirst) {
    for (std::string_view name : clip_names()) {
        const Clip& c = clip(name);
        if (!c.loop) continue;
        SCOPED_TRACE(std::string(name));
        const std::size_t n = c.frames();
        // 20 ms on either side of the seam, which is 882 frames at 44100 Hz.
        const std::size_t near = static_cast<std::size_t>(0.02 * c.sample_rate);
        for (int ch = 0; ch < c.channels; ++ch) {
            // Reads one channel of an interleaved frame: frame 3 of channel 1 in a stereo clip is
            // sample 7.
            auto at = [&](std::size_t f) { return static_cast<int>(c.samples[f * c.channels + ch]); };
            // The jump across the seam must look like any step near it.
            int local = 0;
            // Each turn looks at one step after the start and its mirror image before the end; f =
            // 0 compares frames 0 and 1, then n - 1 and n - 2.
            for (std::size_t f = 0; f + 1 < near; ++f) {
                local = std::max(local, std::abs(at(f + 1) - at(f)));
                local = std::max(local, std::abs(at(n - 1 - f) - at(n - 2 - f)));
            }
            const int seam = std::abs(at(0) - at(n - 1));
            // Half as much again as the largest nearby step is allowed, with a floor of 40 for
            // quiet passages: steps up to 100 allow a seam of 150, steps up to 10 still allow 40.
            EXPECT_LE(seam, std::max(local * 3 / 2, 40)) << "channel " << ch << ", steps near the seam up to " << local;
        }
    }
}

TEST_F(GameSounds, RendersTheSameSamplesEveryTimeAndCachesOneCopy) {
    for (std::string_view name : clip_names()) {
        SCOPED_TRACE(std::string(name));
        const Clip& cached = clip(name);
        // The addresses are compared, not the samples, so a second rendering of an identical clip
        // would fail.
        EXPECT_EQ(&cached, &clip(name));
        EXPECT_EQ(render_clip(name).samples, cached.samples);
    }
}

// The music tracks' samples as they were first made: a change to how a track is assembled
// (its note cache, its buffers) must not change a single sample of what the player hears.
std::uint64_t fnv1a(const std::vector<std::int16_t>& samples) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::int16_t s : samples) {
        // The unsigned cast gives negative samples a fixed bit pattern, and the low byte goes in
        // first, so the hash does not depend on the machine's byte order: -2 is 0xFFFE and feeds
        // FE, then FF.
        const auto u = static_cast<std::uint16_t>(s);
        for (int b = 0; b < 2; ++b) {
            h ^= (u >> (8 * b)) & 0xFFu;
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

TEST_F(GameSounds, MusicTracksKeepTheirSamples) {
    // `samples` counts both channels: 3763200 is 1881600 stereo frames, or about 42.7 s at 44100
    // Hz. A deliberate change to a track needs its row updated.
    struct Golden {
        const char* name;
        std::size_t samples;
        std::uint64_t hash;
    };
    for (const Golden& g : {Golden{"music_menu", 3763200, 7603688905242974545ull},
                            Golden{"music_flight", 3386880, 6797858236666857678ull}}) {
        SCOPED_TRACE(g.name);
        // Rendered anew instead of taken from the cache, so the hash covers the making of the
        // track itself.
        const Clip c = render_clip(g.name);
        EXPECT_EQ(c.samples.size(), g.samples);
        EXPECT_EQ(fnv1a(c.samples), g.hash) << std::hex << fnv1a(c.samples);
    }
}

// A track played as it is made sounds exactly as its clip, turn after turn: read in uneven
// pieces past the end of the loop, every sample is the clip's, the head included.
TEST_F(GameSounds, StreamedMusicIsItsClipOverAndOver) {
    for (const char* name : {"music_menu", "music_flight"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(streamed(name));
        const Clip& c = clip(name);
        auto stream = open_stream(name);
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(stream->channels(), c.channels);
        const std::size_t want = c.samples.size() + c.samples.size() / 3;  // a turn and a third
        std::vector<std::int16_t> heard;
        for (std::size_t piece = 0; heard.size() < want; ++piece) {
            // Pieces alternate between 70001 and 4096 frames of two samples, so reads start at
            // shifting places and the turn of the loop falls inside a piece.
            std::vector<std::int16_t> part(2 * (piece % 2 == 0 ? 70001 : 4096));
            stream->read(part);
            heard.insert(heard.end(), part.begin(), part.end());
        }
        std::size_t differ = 0, first = heard.size();
        // The index wraps at the clip's length. Each mismatch raises `differ`, but only the first
        // one, while the count is still 0, sets `first`.
        for (std::size_t i = 0; i < heard.size(); ++i)
            if (heard[i] != c.samples[i % c.samples.size()] && differ++ == 0) first = i;
        EXPECT_EQ(differ, 0u) << "first at sample " << first;
    }
    EXPECT_FALSE(streamed("click"));
    EXPECT_EQ(open_stream("click"), nullptr);
    EXPECT_EQ(open_stream("nope"), nullptr);
}

TEST_F(GameSounds, UnknownNameGivesAnEmptyClip) {
    // The near misses show that a name must match exactly: a capital letter, a bare prefix or a
    // trailing space makes it unknown.
    for (const char* name : {"", "Click", "nope", "music_", "chime "}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(is_clip_name(name));
        EXPECT_TRUE(clip(name).empty());
        EXPECT_EQ(clip(name).frames(), 0u);
        EXPECT_TRUE(render_clip(name).empty());
    }
}

TEST_F(GameSounds, ChimeRingsOnItsTwoNotes) {
    const Clip& c = clip("chime");
    // The background is measured at two frequencies that are not notes of the chime, 1300 Hz
    // between them and 800 Hz below, and the louder one is the bar that both notes must clear.
    const double off = std::max(tone_power(c, 1300.0, 0.15, 0.3), tone_power(c, 800.0, 0.15, 0.3));
    EXPECT_GT(tone_power(c, 1046.5, 0.15, 0.3), 100.0 * off);  // C6
    EXPECT_GT(tone_power(c, 1568.0, 0.15, 0.3), 100.0 * off);  // G6
    // The second note has not struck yet at the very start.
    EXPECT_GT(tone_power(c, 1046.5, 0.0, 0.1), 10.0 * tone_power(c, 1568.0, 0.0, 0.1));
}

TEST_F(GameSounds, WelcomeJingleRisesThroughItsFourNotes) {
    const Clip& c = clip("welcome");
    const double notes[] = {392.00, 523.25, 659.26, 783.99};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // Notes strike 0.26 s apart. For k = 1 the window runs from 0.28 to 0.48 s, after that
        // note's strike at 0.26 and before the next at 0.52.
        const double newest = tone_power(c, notes[k], k * 0.26 + 0.02, 0.2);
        // Earlier notes may still be ringing, so they need only be weaker than the newest one. The
        // note still to come gets the much stricter factor of 100 below.
        for (int j = 0; j < k; ++j) EXPECT_GT(newest, tone_power(c, notes[j], k * 0.26 + 0.02, 0.2));
        // The last note has no successor, and notes[4] would be past the end of the array.
        if (k < 3) {
            EXPECT_GT(newest, 100.0 * tone_power(c, notes[k + 1], k * 0.26 + 0.02, 0.2));
        }
    }
}

}  // namespace
}  // namespace nq
