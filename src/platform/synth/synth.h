#pragma once
// Clips synthesised in code as 16-bit PCM at 44100 Hz, made on first use from the recipes the
// game hands in and kept for the life of the program (a music track until it is forgotten).
// Output is the same on every run and machine.
#include <cstddef>
#include <cstdint>
#include <memory>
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

// A looping track made as it plays, a few blocks ahead of what sounds: it holds its recipe's
// notes and state, not its samples. read() hands out the next frames of the endless loop,
// the same samples as the clip's, over and over.
class ClipStream {
public:
    virtual ~ClipStream() = default;
    virtual int channels() const = 0;
    // Fills out (interleaved when stereo; a whole number of frames) with the frames that follow.
    virtual void read(std::span<std::int16_t> out) = 0;
};

// One named clip and the function that synthesises it.
struct ClipRecipe {
    std::string_view name;
    Clip (*make)();
    // Made ahead of its first use (a short sound effect). A long track is made only once it is
    // asked for, so the menu never pays for the flight's music.
    bool ahead = true;
    // A long track may also be played as it is made (opening it makes its first pass, to learn
    // its loudness); nullptr: played from its clip only.
    std::unique_ptr<ClipStream> (*stream)() = nullptr;
};

// Hands the synthesiser its clips (the span and the names it points at must outlive the
// program). Call before the first clip() of the run; handing in the same recipes again changes
// nothing. Handing in others starts a new set; references to clips of the old set stay valid.
void set_clip_recipes(std::span<const ClipRecipe> recipes);

// The names clip() knows, in the recipes' order.
std::span<const std::string_view> clip_names();
bool is_clip_name(std::string_view name);
// Whether the named clip is one to make ahead of its first use (false for an unknown name).
bool made_ahead(std::string_view name);

// The named clip, synthesised on first use and kept for the life of the program (the
// reference stays valid; a forgotten track is made again). An unknown name gives an empty clip. Safe from any thread.
const Clip& clip(std::string_view name);

// Hands back the samples of a long track (a clip not made ahead) that has been made, so that
// only the music that plays keeps its memory; the next clip() makes it again. The caller makes
// sure nothing reads the track's samples any more: references clip() gave out stay valid but
// see an empty clip until it is made again. False (and nothing done) for a sound effect, an
// unknown name or a track not made.
bool forget_clip(std::string_view name);

// The named clip if it has been synthesised already, else nullptr: never waits and never
// synthesises (the game thread asks this so that a music track in the making does not hold a frame).
const Clip* ready_clip(std::string_view name);

// Whether the named clip can be played as it is made; and a stream of it (nullptr when it
// cannot). Each stream is a track of its own, from its first frame.
bool streamed(std::string_view name);
std::unique_ptr<ClipStream> open_stream(std::string_view name);

// Synthesises the named clip afresh, bypassing the cache (for benchmarks and tests).
Clip render_clip(std::string_view name);

}  // namespace nq
