#pragma once
// Plays a clip's frames at a variable rate with linear interpolation: the engine sounds
// follow the throttle this way. Keeps its read position between calls, so a voice renders
// block after block on the mixing thread; a looping clip wraps without a seam.
#include <cstddef>
#include <cstdint>
#include <span>

namespace nq {

class Resampler {
public:
    Resampler() = default;
    // `samples` are interleaved frames of `channels` (1 or 2); they must outlive the resampler.
    Resampler(std::span<const std::int16_t> samples, int channels, bool loop);

    // Fills `out` (interleaved frames of out_channels, 1 or 2) advancing `rate` source frames
    // per output frame (2 = twice as fast, an octave up). Mono is copied to both sides, stereo
    // is averaged for mono. A one-shot writes silence once it has played through.
    // Returns the frames of sound written before that silence.
    std::size_t render(std::span<std::int16_t> out, int out_channels, double rate);

    bool finished() const { return finished_; }
    double position() const { return pos_; }  // in source frames

private:
    const std::int16_t* samples_ = nullptr;
    std::size_t frames_ = 0;
    int channels_ = 1;
    bool loop_ = false;
    double pos_ = 0.0;
    bool finished_ = true;
};

}  // namespace nq
