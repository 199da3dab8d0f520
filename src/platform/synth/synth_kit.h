#pragma once
// The synthesiser's building blocks: oscillators, noise, filters, envelopes and the buffer
// steps that turn a float render into a Clip. The game's own sounds are made from these.
#include "platform/synth/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace nq::synth {

inline constexpr double rate = synth_sample_rate;
inline constexpr double two_pi = 2.0 * std::numbers::pi;

using Buffer = std::vector<float>;

inline std::size_t frames_of(double seconds) { return static_cast<std::size_t>(std::lround(seconds * rate)); }

// Per-sample factor of an exponential decay with time constant tau seconds.
inline float decay_factor(double tau) { return static_cast<float>(std::exp(-1.0 / (tau * rate))); }

inline double midi_hz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Sine of a phase given in cycles, by table: for voices whose phase is modulated per sample.
class SineTable {
public:
    SineTable() {
        for (int i = 0; i <= size; ++i) table_[i] = static_cast<float>(std::sin(two_pi * i / size));
    }
    float operator()(double cycles) const {
        const double x = cycles * size;
        auto whole = static_cast<long long>(x);  // no floor(): it is a library call on plain x86-64
        if (x < static_cast<double>(whole)) --whole;
        const float frac = static_cast<float>(x - static_cast<double>(whole));
        const auto i = static_cast<std::size_t>(whole & (size - 1));
        return table_[i] + (table_[i + 1] - table_[i]) * frac;
    }

private:
    static constexpr int size = 4096;
    std::array<float, size + 1> table_{};
};

// Built before main(); clips are only made once the game runs.
inline const SineTable sine_table;

inline float sine(double cycles) { return sine_table(cycles); }

// A fixed-frequency sine by recurrence: one multiply and one subtract a sample.
class Osc {
public:
    explicit Osc(double hz, double phase_cycles = 0.0) {
        const double w = two_pi * hz / rate;
        k_ = 2.0 * std::cos(w);
        y1_ = std::sin(two_pi * phase_cycles - w);
        y2_ = std::sin(two_pi * phase_cycles - 2.0 * w);
    }
    float next() {
        const double y = k_ * y1_ - y2_;
        y2_ = y1_;
        y1_ = y;
        return static_cast<float>(y);
    }

private:
    double k_, y1_, y2_;
};

// White noise in [-1, 1) from a fixed seed (xorshift32), so every run sounds the same.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) * (1.0f / 2147483648.0f) - 1.0f;
    }
    float unit() { return 0.5f * (next() + 1.0f); }  // [0, 1]

private:
    std::uint32_t state_;
};

class LowPass {
public:
    explicit LowPass(double hz) { set(hz); }
    void set(double hz) { a_ = static_cast<float>(1.0 - std::exp(-two_pi * hz / rate)); }
    float operator()(float x) {
        z_ += a_ * (x - z_);
        return z_;
    }

private:
    float a_ = 1.0f;
    float z_ = 0.0f;
};

class HighPass {
public:
    explicit HighPass(double hz) : lp_(hz) {}
    float operator()(float x) { return x - lp_(x); }

private:
    LowPass lp_;
};

// State-variable band-pass; damping 2 is broad, 0.2 rings.
class BandPass {
public:
    BandPass(double hz, double damping) { set(hz, damping); }
    void set(double hz, double damping) {
        f_ = static_cast<float>(2.0 * std::sin(std::numbers::pi * hz / rate));
        q_ = static_cast<float>(damping);
    }
    float operator()(float x) {
        low_ += f_ * band_;
        const float high = x - low_ - q_ * band_;
        band_ += f_ * high;
        return band_;
    }

private:
    float f_ = 0.0f, q_ = 1.0f, low_ = 0.0f, band_ = 0.0f;
};

// Linear attack, exponential fall toward a sustain level while the note is held, then an
// exponential release. Per sample, no exp().
class Envelope {
public:
    Envelope(double attack, double decay_tau, float sustain, double release_tau, std::size_t gate_frames)
        : attack_(std::max<std::size_t>(1, frames_of(attack))),
          gate_(gate_frames),
          sustain_(sustain),
          kd_(decay_factor(decay_tau)),
          kr_(decay_factor(release_tau)),
          length_(gate_frames + frames_of(release_tau * 7.0)) {}

    float next() {
        if (n_ < gate_) {
            if (n_ < attack_) {
                level_ = static_cast<float>(n_ + 1) / static_cast<float>(attack_);
            } else {
                fall_ = sustain_ + (fall_ - sustain_) * kd_;
                level_ = fall_;
            }
        } else {
            level_ *= kr_;
        }
        ++n_;
        return level_;
    }
    // Frames until the release has died away (below 0.1 %).
    std::size_t length() const { return length_; }

private:
    std::size_t attack_, gate_;
    float sustain_, kd_, kr_;
    std::size_t length_;
    std::size_t n_ = 0;
    float level_ = 0.0f;
    float fall_ = 1.0f;
};

inline void fade_in(Buffer& b, double seconds) {
    const std::size_t n = std::min(frames_of(seconds), b.size());
    for (std::size_t i = 0; i < n; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(n);
}

// Ends the buffer on an exact zero.
inline void fade_out(Buffer& b, double seconds) {
    const std::size_t n = std::min(frames_of(seconds), b.size());
    for (std::size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// `b` holds loop_frames and a run-on past them; the run-on is faded in over the loop's start,
// so the loop's last frame flows into its first as it did in the render.
inline void crossfade_loop(Buffer& b, std::size_t loop_frames) {
    const std::size_t fade = std::min(b.size() - loop_frames, loop_frames);
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        b[i] = b[i] * w + b[loop_frames + i] * (1.0f - w);
    }
    b.resize(loop_frames);
}

// What rang on past the loop's end (release tails, echoes) is what sounds over its start
// when it repeats: add it there. Exact for a render of one pass of notes through linear effects.
inline void fold_tail(Buffer& b, std::size_t loop_frames) {
    for (std::size_t i = loop_frames; i < b.size(); ++i) b[(i - loop_frames) % loop_frames] += b[i];
    b.resize(loop_frames);
}

// Scales to the given peak (a fraction of full scale) and rounds to 16 bits. Nothing clips.
inline Clip to_clip(const Buffer& b, int channels, bool loop, float peak) {
    float max_abs = 0.0f;
    for (float x : b) max_abs = std::max(max_abs, std::abs(x));
    const float gain = max_abs > 0.0f ? peak * 32767.0f / max_abs : 0.0f;
    Clip c;
    c.channels = channels;
    c.loop = loop;
    c.samples.resize(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float x = b[i] * gain;  // within +-32767 by the gain; rounded half away from zero
        c.samples[i] = static_cast<std::int16_t>(x + (x >= 0.0f ? 0.5f : -0.5f));
    }
    return c;
}

// One sample scaled by `gain` (which keeps it within +-32767), rounded half away from zero.
inline std::int16_t pcm16(float v, float gain) {
    const float x = v * gain;
    return static_cast<std::int16_t>(x + (x >= 0.0f ? 0.5f : -0.5f));
}

// The same for two channels, interleaved as they are written: no stereo float copy is made.
inline Clip to_stereo_clip(const Buffer& l, const Buffer& r, bool loop, float peak) {
    float max_abs = 0.0f;
    for (float x : l) max_abs = std::max(max_abs, std::abs(x));
    for (float x : r) max_abs = std::max(max_abs, std::abs(x));
    const float gain = max_abs > 0.0f ? peak * 32767.0f / max_abs : 0.0f;
    Clip c;
    c.channels = 2;
    c.loop = loop;
    const std::size_t n = std::min(l.size(), r.size());
    c.samples.resize(2 * n);
    auto round16 = [gain](float v) {
        const float x = v * gain;
        return static_cast<std::int16_t>(x + (x >= 0.0f ? 0.5f : -0.5f));
    };
    for (std::size_t i = 0; i < n; ++i) {
        c.samples[2 * i] = round16(l[i]);
        c.samples[2 * i + 1] = round16(r[i]);
    }
    return c;
}

// Separate buffers, said so, let the compiler vectorise the add.
inline void mix_into(float* __restrict out, const float* __restrict in, std::size_t n, float gain) {
    for (std::size_t i = 0; i < n; ++i) out[i] += in[i] * gain;
}

struct Partial {
    double ratio;  // of the note's frequency
    float amp;
    double tau;  // seconds
};

// Adds a struck note (bell, mallet, metal): sine partials, each with its own decay.
inline void add_struck(Buffer& b, double at, double hz, float amp, std::span<const Partial> partials,
                       double attack = 0.002) {
    const std::size_t start = frames_of(at);
    if (start >= b.size()) return;
    const std::size_t n = b.size() - start;
    const std::size_t attack_n = std::max<std::size_t>(1, frames_of(attack));
    for (const Partial& p : partials) {
        if (hz * p.ratio >= rate * 0.45) continue;  // above what the sample rate carries
        Osc osc(hz * p.ratio);
        float env = amp * p.amp;
        const float k = decay_factor(p.tau);
        for (std::size_t i = 0; i < n && env > 1e-5f; ++i) {
            const float a = i < attack_n ? static_cast<float>(i) / static_cast<float>(attack_n) : 1.0f;
            b[start + i] += osc.next() * env * a;
            env *= k;
        }
    }
}

struct PanGains {
    float l, r;
};
inline PanGains pan_gains(float pan) {  // -1 left .. 1 right, constant power
    const double a = (pan + 1.0) * std::numbers::pi / 4.0;
    return {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
}

}  // namespace nq::synth
