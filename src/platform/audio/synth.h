#pragma once
// Every sound and music track of the game, synthesised in code as 16-bit PCM at 44100 Hz:
// no recorded files ship with the game. Output is the same on every run and machine.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace nq {

inline constexpr int synth_sample_rate = 44100;

struct Clip {
    std::vector<std::int16_t> samples;  // interleaved when stereo
    int sample_rate = synth_sample_rate;
    int channels = 1;
    bool loop = false;  // made to repeat without a seam: its last frame runs on into its first

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double seconds() const { return sample_rate > 0 ? static_cast<double>(frames()) / sample_rate : 0.0; }
    bool empty() const { return samples.empty(); }
};

// The names clip() knows: sound effects, the engine loops and the two music tracks.
std::span<const std::string_view> clip_names();
bool is_clip_name(std::string_view name);

// The named clip, synthesised on first use and kept for the life of the program (the
// reference stays valid). An unknown name gives an empty clip. Safe from any thread.
const Clip& clip(std::string_view name);

// The named clip if it has been synthesised already, else nullptr: never waits and never
// synthesises (the game thread asks this so that a music track in the making does not hold a frame).
const Clip* ready_clip(std::string_view name);

// Synthesises the named clip afresh, bypassing the cache (for benchmarks and tests).
Clip render_clip(std::string_view name);

}  // namespace nq
