/*
 * Reads a clip at a fractional position that advances by the rate for each output frame, blending
 * the two nearest source frames. The position and the finished flag persist between calls, so
 * consecutive blocks join up.
 */
#include "platform/audio/resampler.h"

#include <algorithm>
#include <cmath>

namespace nq {

// Any channel count but 2 is treated as mono, and an incomplete last frame is ignored: 5 stereo
// samples make 2 frames. An empty clip starts out finished, so render() never reads it.
Resampler::Resampler(std::span<const std::int16_t> samples, int channels, bool loop)
    : samples_(samples.data()), channels_(channels == 2 ? 2 : 1), loop_(loop) {
    frames_ = samples.size() / static_cast<std::size_t>(channels_);
    finished_ = frames_ == 0;
}

std::size_t Resampler::render(std::span<std::int16_t> out, int out_channels, double rate) {
    out_channels = out_channels == 2 ? 2 : 1;
    const std::size_t out_frames = out.size() / static_cast<std::size_t>(out_channels);
    // Guard the mixing thread against a rate that would stall or run away.
    if (!(rate >= 1.0 / 64.0)) rate = 1.0 / 64.0;
    // NaN fails the negated test above and becomes 1/64 as well, so the position always moves on.
    if (rate > 64.0) rate = 64.0;

    std::size_t f = 0;
    for (; f < out_frames && !finished_; ++f) {
        const std::size_t i0 = static_cast<std::size_t>(pos_);
        const float frac = static_cast<float>(pos_ - static_cast<double>(i0));
        std::size_t i1 = i0 + 1;
        const bool past_end = i1 >= frames_;
        if (past_end && loop_) i1 = 0;
        float v[2] = {0.0f, 0.0f};
        for (int c = 0; c < channels_; ++c) {
            const float a = samples_[i0 * channels_ + c];
            // A one-shot's last frame fades toward silence.
            const float b = (past_end && !loop_) ? 0.0f : static_cast<float>(samples_[i1 * channels_ + c]);
            // At position 2.25, with frames 2 and 3 holding 100 and 200, this gives 125. The
            // result stays between its two inputs, so the casts below need no clamping.
            v[c] = a + (b - a) * frac;
        }
        if (channels_ == 1) v[1] = v[0];
        std::int16_t* o = out.data() + f * static_cast<std::size_t>(out_channels);
        if (out_channels == 2) {
            o[0] = static_cast<std::int16_t>(std::lrint(v[0]));
            o[1] = static_cast<std::int16_t>(std::lrint(v[1]));
        } else {
            o[0] = static_cast<std::int16_t>(std::lrint(channels_ == 2 ? 0.5f * (v[0] + v[1]) : v[0]));
        }
        pos_ += rate;
        // Keeping pos_ below frames_ here is what keeps i0 in range. One step can pass a short
        // loop several times, hence fmod: 10 frames, position 9.5 and rate 64 give 73.5, which
        // wraps to 3.5.
        if (pos_ >= static_cast<double>(frames_)) {
            if (loop_) {
                pos_ = std::fmod(pos_, static_cast<double>(frames_));
            } else {
                finished_ = true;
            }
        }
    }
    const std::size_t sounded = f;
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(f * static_cast<std::size_t>(out_channels)), out.end(),
              std::int16_t{0});
    return sounded;
}

}  // namespace nq
