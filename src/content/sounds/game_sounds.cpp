#include "content/sounds/game_sounds.h"

#include "platform/synth/synth_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace nq {
namespace {

using namespace synth;

// Tone and noise have separate levels, each multiplied down once per sample. The noise is given
// the shorter decay, so it marks only the strike and the 2200 Hz tone carries the rest.
Clip make_click() {
    Buffer b(frames_of(0.035));
    Noise noise(0xC11C);
    HighPass hp(3000.0);
    Osc tone(2200.0);
    float env_tone = 1.0f, env_noise = 1.0f;
    const float k_tone = decay_factor(0.004), k_noise = decay_factor(0.0012);
    for (float& s : b) {
        s = 0.8f * tone.next() * env_tone + 0.5f * hp(noise.next()) * env_noise;
        env_tone *= k_tone;
        env_noise *= k_noise;
    }
    // Both levels start at full, so without this short ramp the clip would open with a jump.
    fade_in(b, 0.0003);
    fade_out(b, 0.006);
    return to_clip(b, 1, false, 0.5f);
}

constexpr Partial bell[] = {
    {1.0, 1.0f, 0.7}, {2.0, 0.5f, 0.4}, {2.76, 0.32f, 0.25}, {4.07, 0.2f, 0.14}, {5.4, 0.1f, 0.08}};

// Checkpoint passed: C6 then G6, a bright fifth.
Clip make_chime() {
    Buffer b(frames_of(1.5));
    add_struck(b, 0.0, 1046.50, 1.0f, bell);
    // Starts 0.11 s in, while the first note still rings; both are added into the same buffer and
    // overlap.
    add_struck(b, 0.11, 1567.98, 0.9f, bell);
    fade_out(b, 0.15);
    return to_clip(b, 1, false, 0.6f);
}

// Pressure release: a band of noise that opens at once and falls in pitch as it dies away.
Clip make_hiss() {
    Buffer b(frames_of(1.2));
    Noise noise(0x4155);
    BandPass bp(5000.0, 0.8);
    HighPass hp(2500.0);
    // The level rises for 15 ms, stays full until 120 ms and only then starts to fall.
    const std::size_t attack = frames_of(0.015), hold = frames_of(0.12);
    float tail = 1.0f;
    const float k = decay_factor(0.28);
    for (std::size_t i = 0; i < b.size(); ++i) {
        // The filter is retuned every 32 frames, which is often enough for a slow glide and saves
        // an exponential per sample. The centre starts at 2800 + 2600 = 5400 Hz, replacing the
        // constructor's 5000 before the first sample, is near 3760 Hz after 0.35 s and settles
        // towards 2800.
        if (i % 32 == 0) bp.set(2800.0 + 2600.0 * std::exp(-(i / rate) / 0.35), 0.8);
        if (i >= hold) tail *= k;
        const float env = (i < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.0f) * tail;
        // Drawn once and given to both filters, so the two bands are parts of one noise; a second
        // draw would also shift the rest of the sequence.
        const float x = noise.next();
        b[i] = (0.7f * bp(x) + 0.3f * hp(x)) * env;
    }
    fade_out(b, 0.08);
    return to_clip(b, 1, false, 0.45f);
}

constexpr Partial door_metal[] = {{1.0, 1.0f, 0.07}, {1.69, 0.6f, 0.05}, {2.73, 0.4f, 0.03}};
constexpr Partial latch_metal[] = {{1.0, 1.0f, 0.006}, {2.3, 0.5f, 0.004}};

// Cockpit door: a low thud with a little panel ring, then the latch clicking home.
Clip make_door() {
    Buffer b(frames_of(0.5));
    Noise noise(0xD00);
    LowPass lp(700.0);
    HighPass latch_hp(4000.0);
    double phase = 0.0;
    float env_thud = 1.0f, env_body = 1.0f, sweep = 70.0f, env_latch = 0.3f;
    const float k_thud = decay_factor(0.09), k_body = decay_factor(0.025), k_sweep = decay_factor(0.025);
    const float k_latch = decay_factor(0.002);
    const std::size_t latch_at = frames_of(0.12);
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Phase is counted in cycles and grows by frequency / rate, so the pitch can slide without
        // a break in the wave. It starts at 48 + 70 = 118 Hz and sinks towards 48.
        phase += (48.0 + sweep) / rate;
        const float n = noise.next();
        b[i] = sine(phase) * env_thud + 2.0f * lp(n) * env_body;
        // The latch level is left alone until its moment comes, so the click starts at its full
        // 0.3. The struck latch tone added after the loop uses the same 0.12 s; move both
        // together.
        if (i >= latch_at) {
            b[i] += latch_hp(n) * env_latch;
            env_latch *= k_latch;
        }
        env_thud *= k_thud;
        env_body *= k_body;
        sweep *= k_sweep;
    }
    add_struck(b, 0.0, 310.0, 0.18f, door_metal);
    add_struck(b, 0.12, 1700.0, 0.3f, latch_metal, 0.0003);
    fade_in(b, 0.0005);
    fade_out(b, 0.04);
    return to_clip(b, 1, false, 0.7f);
}

// A blast of noise whose brightness falls fast, a low rumble that lingers, a sub thump and
// sparse crackle.
Clip make_explosion() {
    Buffer b(frames_of(1.6));
    Noise noise(0xB00), spark_noise(0x5A5A);
    LowPass blast1(6000.0), blast2(6000.0), rumble1(110.0), rumble2(110.0);
    HighPass spark_hp(3000.0);
    double thump_phase = 0.0;
    float env_blast = 1.0f, env_rumble = 1.0f, env_thump = 1.0f, sweep = 55.0f, spark = 0.0f;
    const float k_blast = decay_factor(0.45), k_rumble = decay_factor(0.75), k_thump = decay_factor(0.3);
    const float k_sweep = decay_factor(0.09), k_spark = decay_factor(0.0015);
    const std::size_t attack = frames_of(0.004);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = i / rate;
        if (i % 16 == 0) {
            const double cutoff = 250.0 + 6000.0 * std::exp(-t / 0.12);
            blast1.set(cutoff);
            blast2.set(cutoff);
        }
        const float x = noise.next();
        const float blast = blast2(blast1(x)) * env_blast;
        const float rumble = rumble2(rumble1(x)) * env_rumble * 9.0f;
        thump_phase += (32.0 + sweep) / rate;
        const float thump = sine(thump_phase) * env_thump * 0.9f;
        if (spark_noise.unit() < 0.0025f * std::exp(static_cast<float>(-t / 0.35)))
            spark = 0.3f + 0.7f * spark_noise.unit();
        const float crackle = spark_hp(spark_noise.next()) * spark;
        const float a = i < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.0f;
        b[i] = a * (0.9f * blast + rumble + thump) + 0.35f * crackle;
        env_blast *= k_blast;
        env_rumble *= k_rumble;
        env_thump *= k_thump;
        sweep *= k_sweep;
        spark *= k_spark;
    }
    fade_out(b, 0.2);
    return to_clip(b, 1, false, 0.85f);
}

// Key ticks at an uneven typist's pace; silent at both ends, so it loops on its own.
Clip make_typing() {
    struct Tick {
        double at;
        double pitch;
        float amp;
    };
    constexpr Tick ticks[] = {{0.004, 1.0, 1.0f}, {0.082, 1.12, 0.8f},  {0.151, 0.94, 0.9f}, {0.243, 1.05, 0.75f},
                              {0.309, 0.9, 1.0f}, {0.398, 1.08, 0.85f}, {0.468, 0.97, 0.8f}};
    Buffer b(frames_of(0.56));
    Noise noise(0x7E7E);
    const std::size_t len = frames_of(0.04), taper = frames_of(0.03);
    const float k_noise = decay_factor(0.0025), k_body = decay_factor(0.008), k_low = decay_factor(0.012);
    for (const Tick& tick : ticks) {
        const std::size_t start = frames_of(tick.at);
        HighPass hp(3500.0);
        Osc body(1900.0 * tick.pitch), low(260.0 * tick.pitch);
        float e_noise = 0.6f, e_body = 0.45f, e_low = 0.35f;
        for (std::size_t i = 0; i < len && start + i < b.size(); ++i) {
            const float w = i < taper ? 1.0f : static_cast<float>(len - i) / static_cast<float>(len - taper);
            const float a = i < 9 ? static_cast<float>(i) / 9.0f : 1.0f;
            b[start + i] += tick.amp * a * w * (hp(noise.next()) * e_noise + body.next() * e_body + low.next() * e_low);
            e_noise *= k_noise;
            e_body *= k_body;
            e_low *= k_low;
        }
    }
    return to_clip(b, 1, true, 0.5f);
}

constexpr Partial vibes[] = {{1.0, 1.0f, 1.0}, {2.0, 0.12f, 0.5}, {3.92, 0.22f, 0.14}, {9.2, 0.06f, 0.05}};

// The announcement jingle: G4 C5 E5 G5 on a soft mallet, ringing together at the end.
Clip make_welcome() {
    Buffer b(frames_of(2.8));
    add_struck(b, 0.00, 392.00, 0.9f, vibes, 0.004);
    add_struck(b, 0.26, 523.25, 0.85f, vibes, 0.004);
    add_struck(b, 0.52, 659.26, 0.85f, vibes, 0.004);
    add_struck(b, 0.78, 783.99, 1.0f, vibes, 0.004);
    Osc tremolo(5.5);
    // Applied to the finished mix, so all four notes swell and sink together, between 0.82 and
    // 1.18 of their level, 5.5 times a second.
    for (float& s : b) s *= 1.0f + 0.18f * tremolo.next();
    fade_out(b, 0.4);
    return to_clip(b, 1, false, 0.6f);
}

// Piston engine and propeller at cruise; the game shifts its pitch with the throttle. Every
// tone completes whole cycles in the one-second loop, the noise is cross-faded.
Clip make_engine_prop() {
    const std::size_t loop = frames_of(1.0);
    // The extra 0.05 s past the loop is the material crossfade_loop() blends at the seam.
    Buffer b(loop + frames_of(0.05));
    // Keep this an even whole number: the blade tone runs at half of it, so 41 would give 20.5
    // cycles in the one-second loop and break the wave at the seam.
    constexpr double firing = 40.0;  // Hz
    Noise phases(0x9409), noise(0x9410);
    std::vector<Osc> harmonics;
    std::vector<float> amps;
    for (int n = 1; n <= 12; ++n) {
        // Random starting phases keep the harmonics from peaking together, which would make one
        // sharp spike per cycle.
        harmonics.emplace_back(firing * n, phases.unit());
        // Levels fall with n, and even harmonics are cut to 0.6 of that: the second comes out near
        // 0.32, below the third at about 0.37.
        amps.push_back(static_cast<float>(std::pow(n, -0.9) * (n % 2 == 1 ? 1.0 : 0.6)));
    }
    Osc pulse(firing), blade(firing / 2.0);
    LowPass rasp_lp(1800.0), low_lp(250.0);
    for (float& s : b) {
        float h = 0.0f;
        for (std::size_t n = 0; n < harmonics.size(); ++n) h += harmonics[n].next() * amps[n];
        const float c = 0.5f + 0.5f * pulse.next();
        const float c2 = c * c;
        // c runs from 0 to 1 with the pulse, and this is its sixth power: at c = 0.5 only 1/64 of
        // the noise is left, so the rasp comes in short bursts, one per firing.
        const float rasp = rasp_lp(noise.next()) * c2 * c2 * c2 * 2.0f;
        const float am = 1.0f + 0.25f * blade.next();
        s = (0.6f * h + rasp) * am + 0.8f * low_lp(noise.next());
    }
    crossfade_loop(b, loop);
    return to_clip(b, 1, true, 0.7f);
}

// Jet turbine: a broad roar, a low rumble, an air hiss and a slowly breathing whine.
Clip make_engine_jet() {
    const std::size_t loop = frames_of(2.0);
    Buffer b(loop + frames_of(0.1));
    Noise noise(0x7E7);
    LowPass roar1(700.0), roar2(700.0), rumble1(120.0), rumble2(120.0);
    HighPass hiss(5000.0);
    Osc whine1(2350.0), whine2(4700.0), whine3(3120.0), breath(0.5);  // whole cycles in 2 s
    for (float& s : b) {
        const float x = noise.next();
        const float whine =
            (0.08f * whine1.next() + 0.04f * whine2.next() + 0.03f * whine3.next()) * (1.0f + 0.2f * breath.next());
        s = 4.5f * roar2(roar1(x)) + 10.0f * rumble2(rumble1(x)) + 0.15f * hiss(x) + whine;
    }
    crossfade_loop(b, loop);
    return to_clip(b, 1, true, 0.7f);
}

// Diesel at idle: a hum on the firing rate, a knock and a chug on each firing.
Clip make_truck_engine() {
    const std::size_t loop = frames_of(1.0);
    Buffer b(loop + frames_of(0.05));
    constexpr double firing = 30.0;  // Hz
    Noise rng(0xD1E5), noise(0xD1E6);
    std::vector<Osc> harmonics;
    std::vector<float> amps;
    for (int n = 1; n <= 8; ++n) {
        harmonics.emplace_back(firing * n, rng.unit());
        // The second harmonic is lifted to 0.75 where the plain 1/n rule would give 0.5.
        amps.push_back((n == 2 ? 1.5f : 1.0f) / static_cast<float>(n));
    }
    for (float& s : b) {
        float h = 0.0f;
        for (std::size_t n = 0; n < harmonics.size(); ++n) h += harmonics[n].next() * amps[n];
        s = 0.45f * h;
    }
    const std::size_t knock_len = frames_of(0.02), chug_len = frames_of(0.1);
    const float k_knock = decay_factor(0.004), k_chug = decay_factor(0.022);
    // Counts firings over the whole buffer, not just the loop: 1.05 s at 30 Hz is 31.5, rounded up
    // to 32. The stretch past the loop thus has its knocks too, and the cross-fade blends like
    // with like.
    const int firings = static_cast<int>(std::ceil(static_cast<double>(b.size()) / rate * firing));
    for (int f = 0; f < firings; ++f) {
        const std::size_t start = frames_of(f / firing);
        // Each firing gets its own strength, from 0.6 to 1.0, so the idle sounds uneven.
        const float amp = 0.6f + 0.4f * rng.unit();
        BandPass knock(1300.0, 0.6);
        Osc chug(75.0);
        float e_knock = amp * 3.0f, e_chug = amp * 0.8f;
        // Firings are 33 ms apart and a chug lasts 100 ms, so neighbours overlap and must be
        // added, not written over. The second test cuts the last ones at the end of the buffer.
        for (std::size_t i = 0; i < chug_len && start + i < b.size(); ++i) {
            float s = chug.next() * e_chug;
            if (i < knock_len) s += knock(noise.next()) * e_knock;
            b[start + i] += s;
            e_knock *= k_knock;
            e_chug *= k_chug;
        }
    }
    crossfade_loop(b, loop);
    return to_clip(b, 1, true, 0.7f);
}

// Intervals are semitones above the root and may pass the octave, as the 14 in the flight track's
// add9 does; the functions below reduce them to pitch classes.
struct Chord {
    int root;  // pitch class, 0 = C
    std::vector<int> intervals;
};

struct Step {
    double beat;   // within the bar
    double beats;  // length
};
using Rhythm = std::vector<Step>;

// Compares pitch classes only, so the octave does not matter: a chord on root 9 with interval 3
// gives 12 % 12 = 0 and so holds every C. The extra + 12 keeps the remainder from going negative
// for a negative note.
bool chord_has(const Chord& c, int note) {
    for (int iv : c.intervals) {
        if ((c.root + iv) % 12 == ((note % 12) + 12) % 12) return true;
    }
    return false;
}

// The chord's tones placed close around `centre` (a MIDI note).
std::vector<int> voicing(const Chord& c, int centre) {
    std::vector<int> notes;
    // Each tone goes to its lowest place at or above this note, so the voicing spans centre - 6 to
    // centre + 5. For root 9 with {0, 3, 7, 10} around 60, low is 54 and the notes are 57, 60, 64,
    // 55: in chord order, not sorted by pitch.
    const int low = centre - 6;
    for (int iv : c.intervals) {
        const int pc = (c.root + iv) % 12;
        const int note = low + ((pc - low) % 12 + 12) % 12;
        // Two intervals of the same pitch class land on the same note; playing it twice would only
        // make it louder.
        if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
    }
    return notes;
}

// Bass root between C2 and B2.
int bass_root(const Chord& c) { return 36 + c.root % 12; }

// One music loop in the making: notes are written down as they are placed, then mixed a block
// at a time over a timeline that runs on past the loop, so their tails can be folded onto its
// start. Each note is synthesised by a voice that keeps only its instrument's state and makes
// the note's frames as the mix reaches them, so a pad held for a bar holds no bar of samples.
// Every frame sums its notes in the order they were placed, so the samples do not depend on
// the block size; a track's making holds little more than its finished clip.
class Track {
public:
    Track(double bpm, int bars)
        : beat_frames_(static_cast<std::size_t>(std::lround(rate * 60.0 / bpm))),
          loop_frames_(beat_frames_ * 4 * static_cast<std::size_t>(bars)) {}

    void ep(double beat, double beats, int note, float vel, float pan) {
        place({Instrument::ep, note, frames(beats), milli(vel)}, beat, pan, false);
    }
    // A pad is rendered in stereo already, so the pan passed on here has no effect.
    void pad(double beat, double beats, int note, float vel) {
        place({Instrument::pad, note, frames(beats), milli(vel)}, beat, 0.0f, false);
    }
    void bass(double beat, double beats, int note, float vel) {
        place({Instrument::bass, note, frames(beats), milli(vel)}, beat, 0.0f, false);
    }
    // Goes to a pair of buffers of its own, so that finish() can put the echo on the lead alone.
    void lead(double beat, double beats, int note, float vel, float pan) {
        place({Instrument::lead, note, frames(beats), milli(vel)}, beat, pan, true);
    }
    void kick(double beat, float vel) { place({Instrument::kick, 0, 0, milli(vel)}, beat, 0.0f, false); }
    // Drums cycle through a few noise takes so repeated hits do not sound stamped.
    void snare(double beat, float vel) {
        // The take travels in the key's note field and picks the noise seed. Snare and hat share
        // one counter, so adding or moving a drum hit changes the takes of the hits placed after
        // it.
        place({Instrument::snare, take_++ % takes, 0, milli(vel)}, beat, -0.1f, false);
    }
    void hat(double beat, float vel) { place({Instrument::hat, take_++ % takes, 0, milli(vel)}, beat, 0.25f, false); }

    // Four bars of lead over chords[bar0 .. bar0+3]: a seeded walk along the major scale of
    // `key`, each bar on one of `rhythms`; notes on beats 1 and 3 and the phrase's last note
    // land on tones of the chord.
    void phrase(const std::vector<Chord>& chords, int bar0, int key, std::uint32_t seed,
                const std::array<Rhythm, 4>& rhythms, float vel) {
        static constexpr int major[] = {0, 2, 4, 5, 7, 9, 11};
        constexpr int lowest = -4, highest = 5;  // scale degrees around the tonic of octave 5
        auto note_of = [key](int degree) {
            // Rounds down for negative degrees, where plain division would round towards zero and
            // leave a negative index. Degree -4 gives octave -1 and index 3, so 72 - 12 + 5 = 65
            // plus the key.
            const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
            return 72 + key + 12 * octave + major[degree - 7 * octave];
        };
        Noise rng(seed);
        int degree = 2;
        for (int b = 0; b < 4; ++b) {
            const int bar = bar0 + b;
            // Wraps round if the phrase runs past the last chord; the chord list must not be
            // empty.
            const Chord& chord = chords[static_cast<std::size_t>(bar) % chords.size()];
            const Rhythm& rhythm = rhythms[static_cast<std::size_t>(b)];
            for (std::size_t k = 0; k < rhythm.size(); ++k) {
                static constexpr int moves[] = {-2, -1, -1, 0, 1, 1, 2};
                // The 6.999 keeps the index within 0 to 6 even for a draw of exactly 1. Steps of
                // one are listed twice and so come up more often than leaps or repeats.
                const int move = moves[static_cast<int>(rng.unit() * 6.999f)];
                degree += move;
                // Turns back at the edge of the range by undoing the move and making it the other
                // way: from 5, a move of +2 gives 7, then 7 - 4 = 3.
                if (degree < lowest || degree > highest) degree -= 2 * move;
                const bool last = b == 3 && k + 1 == rhythm.size();
                const bool strong = rhythm[k].beat == 0.0 || rhythm[k].beat == 2.0 || last;
                if (strong) {
                    // Tries the nearest degrees first, the lower one before the upper. The degree
                    // found becomes the walk's new position; if none fits, the note stays where
                    // the walk left it.
                    for (int off : {0, -1, 1, -2, 2}) {
                        const int d = degree + off;
                        if (d >= lowest && d <= highest && chord_has(chord, note_of(d))) {
                            degree = d;
                            break;
                        }
                    }
                }
                // Sounding for 0.9 of the written length separates a note from the next one.
                lead(bar * 4.0 + rhythm[k].beat, rhythm[k].beats * 0.9, note_of(degree), vel * (strong ? 1.0f : 0.78f),
                     0.15f);
            }
        }
    }

    // How the loop is finished: the lead's echo (its delay in beats, feedback and wet share) and
    // the loudest sample's level, as a share of full scale.
    struct Mix {
        double echo_beats;
        float feedback, wet, peak;
    };
    void set_mix(Mix m) { mix_ = m; }

    // Renders the notes, adds the lead with a ping-pong echo, folds the tail onto the loop's
    // start and makes the stereo clip, scaled so its loudest sample reaches the mix's peak. The
    // loop is mixed twice, a block at a time (first for its loudest sample, then for the
    // samples), so besides the clip only the loop's head (for the tail to fold onto), a few
    // blocks and the voices of the notes sounding are held.
    Clip finish() {
        const std::size_t tail = frames_of(tail_seconds);  // shorter than any loop
        Buffer head_l(tail, 0.0f), head_r(tail, 0.0f);
        const float gain = first_pass(head_l, head_r);
        Clip c;
        c.channels = 2;
        c.loop = true;
        c.samples.resize(2 * loop_frames_);
        mix_loop([&](std::size_t i, float vl, float vr) {
            if (i < tail) {
                head_l[i] = vl;
                head_r[i] = vr;
                return;
            }
            std::size_t at = i;
            if (i >= loop_frames_) {
                at = i - loop_frames_;
                vl = head_l[at] += vl;
                vr = head_r[at] += vr;
            }
            c.samples[2 * at] = pcm16(vl, gain);
            c.samples[2 * at + 1] = pcm16(vr, gain);
        });
        std::vector<Placement>().swap(placements_);
        return c;
    }

private:
    static constexpr double tail_seconds = 6.0;  // longest release plus its echoes
    static constexpr int takes = 4;
    static constexpr std::size_t block = 16384;  // frames mixed at a time

    enum class Instrument : std::uint8_t {
        ep,
        pad,
        bass,
        lead,
        kick,
        snare,
        hat
    };
    struct NoteKey {
        Instrument instrument;
        int note;          // MIDI note; the take for drums
        std::size_t gate;  // frames held
        int velocity;      // thousandths
        auto operator<=>(const NoteKey&) const = default;
    };
    // Whole thousandths compare exactly, which floats from different sums might not: 0.28 * 0.78
    // becomes 218 and is rendered as 0.218.
    static int milli(float v) { return static_cast<int>(std::lround(v * 1000.0f)); }
    // Beats count from the start of the loop and must not be negative, since the result is
    // unsigned.
    std::size_t at(double beat) const { return static_cast<std::size_t>(std::lround(beat * beat_frames_)); }
    std::size_t frames(double beats) const { return at(beats); }

    struct Placement {
        NoteKey key;
        std::size_t start;  // frame
        float pan;
        bool to_lead;
    };

    void place(const NoteKey& key, double beat, float pan, bool to_lead) {
        placements_.push_back({key, at(beat), pan, to_lead});
    }

    // A note sounding: its instrument's state, so that it is synthesised a block at a time as the
    // mix reaches it and holds no samples of its own. fill(l, r, n) writes its next n frames (into
    // r as well for a stereo voice), the same samples the whole note made in one go would hold.
    struct EpVoice {  // electric piano: a phase-modulated sine whose brightness fades after the strike
        static constexpr bool stereo = false;
        Osc mod;
        Envelope env;
        float vel;
        double step;
        float index = 1.7f;
        float k_index = decay_factor(0.3);
        double cycles = 0.0;
        EpVoice(double hz, Envelope e, float v) : mod(hz), env(e), vel(v), step(hz / rate) {}
        void fill(float* l, float*, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                l[i] = sine(cycles + index * (1.0 / two_pi) * mod.next()) * env.next() * vel;
                cycles += step;
                index = 0.15f + (index - 0.15f) * k_index;
            }
        }
    };
    struct PadVoice {  // soft pad: a detuned pair spread across the stereo field, plus a faint octave
        static constexpr bool stereo = true;
        Osc a, b, c;
        Envelope env;
        float vel;
        PadVoice(double hz, Envelope e, float v) : a(hz * 1.003), b(hz * 0.997), c(hz * 2.001), env(e), vel(v) {}
        void fill(float* l, float* r, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                const float e = env.next() * vel;
                const float sa = a.next(), sb = b.next(), sc = 0.25f * c.next();
                l[i] = (0.6f * sa + 0.4f * sb + sc) * e;
                r[i] = (0.4f * sa + 0.6f * sb + sc) * e;
            }
        }
    };
    struct BassVoice {
        static constexpr bool stereo = false;
        Osc f1, f2, f3, f4;
        Envelope env;
        float vel;
        float pluck = 0.25f;
        float k_pluck = decay_factor(0.05);
        BassVoice(double hz, Envelope e, float v) : f1(hz), f2(hz * 2.0), f3(hz * 3.0), f4(hz * 4.0), env(e), vel(v) {}
        void fill(float* l, float*, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                l[i] = (f1.next() + 0.3f * f2.next() + 0.1f * f3.next() + pluck * f4.next()) * env.next() * vel;
                pluck *= k_pluck;
            }
        }
    };
    struct LeadVoice {  // soft lead with a delayed vibrato; odd harmonics only, like a mellow flute
        static constexpr bool stereo = false;
        Osc vibrato{5.2};
        Envelope env;
        float vel;
        double step;
        std::size_t vib_start = frames_of(0.18), vib_ramp = frames_of(0.3);
        double cycles = 0.0;
        std::size_t at = 0;  // frames made so far
        LeadVoice(double hz, Envelope e, float v) : env(e), vel(v), step(hz / rate) {}
        void fill(float* l, float*, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i, ++at) {
                const double depth =
                    at < vib_start ? 0.0 : 0.0045 * std::min(1.0, static_cast<double>(at - vib_start) / vib_ramp);
                cycles += step * (1.0 + depth * vibrato.next());
                const float s1 = sine(cycles);
                l[i] = (s1 + 0.12f * (3.0f * s1 - 4.0f * s1 * s1 * s1)) * env.next() * vel;
            }
        }
    };
    struct KickVoice {
        static constexpr bool stereo = false;
        double phase = 0.0;
        float env, sweep = 85.0f;
        float k = decay_factor(0.2), k_sweep = decay_factor(0.035);
        explicit KickVoice(float v) : env(v) {}
        void fill(float* l, float*, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                phase += (45.0 + sweep) / rate;
                l[i] = sine(phase) * env * 0.707f;
                env *= k;
                sweep *= k_sweep;
            }
        }
    };
    struct SnareVoice {  // a soft brushed snare
        static constexpr bool stereo = false;
        Noise noise;
        BandPass bp{2400.0, 0.9};
        Osc body{190.0};
        float e_noise, e_body;
        float k_noise = decay_factor(0.07), k_body = decay_factor(0.04);
        SnareVoice(std::uint32_t take, float v) : noise(0x5AE0 + take), e_noise(v), e_body(v * 0.5f) {}
        void fill(float* l, float*, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                l[i] = bp(noise.next()) * e_noise + body.next() * e_body;
                e_noise *= k_noise;
                e_body *= k_body;
            }
        }
    };
    struct HatVoice {
        static constexpr bool stereo = false;
        Noise noise;
        HighPass hp1{7000.0}, hp2{7000.0};
        float env;
        float k = decay_factor(0.018);
        HatVoice(std::uint32_t take, float v) : noise(0x4A70 + take), env(v) {}
        void fill(float* l, float*, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                l[i] = hp2(hp1(noise.next())) * env;
                env *= k;
            }
        }
    };
    using Voice = std::variant<EpVoice, PadVoice, BassVoice, LeadVoice, KickVoice, SnareVoice, HatVoice>;
    using Voices = std::vector<std::optional<Voice>>;  // one slot per placement, filled while it sounds

    static Voice voice_of(const NoteKey& key) {
        const float vel = static_cast<float>(key.velocity) / 1000.0f;
        const double hz = midi_hz(key.note);
        switch (key.instrument) {
        case Instrument::ep: return EpVoice(hz, envelope_of(key), vel);
        case Instrument::pad: return PadVoice(hz, envelope_of(key), vel);
        case Instrument::bass: return BassVoice(hz, envelope_of(key), vel);
        case Instrument::lead: return LeadVoice(hz, envelope_of(key), vel);
        case Instrument::kick: return KickVoice(vel);
        case Instrument::snare: return SnareVoice(static_cast<std::uint32_t>(key.note), vel);
        case Instrument::hat: break;
        }
        return HatVoice(static_cast<std::uint32_t>(key.note), vel);
    }

    // Mixes frames [b0, b1) of the lead (or the accompaniment) into l and r from their first
    // frame, in the order the notes were placed; the timeline is n frames long. A note's voice
    // starts in the block where the note does and goes in the block where it ends; note_l and
    // note_r (a block long) take each voice's frames on their way into the mix.
    void mix_block(bool lead, std::size_t b0, std::size_t b1, std::size_t n, Buffer& l, Buffer& r, Voices& voices,
                   Buffer& note_l, Buffer& note_r) const {
        std::fill(l.begin(), l.end(), 0.0f);
        std::fill(r.begin(), r.end(), 0.0f);
        for (std::size_t k = 0; k < placements_.size(); ++k) {
            const Placement& p = placements_[k];
            if (p.to_lead != lead) continue;
            const std::size_t start = std::min(p.start, n);
            const std::size_t end = start + std::min(length_of(p.key), n - start);
            if (end <= b0 || start >= b1) continue;
            std::optional<Voice>& v = voices[k];
            if (!v) v.emplace(voice_of(p.key));  // blocks run in order: this is the note's first
            const std::size_t from = std::max(start, b0), to = std::min(end, b1);
            const std::size_t count = to - from;
            const bool stereo = std::visit(
                [&](auto& voice) {
                    voice.fill(note_l.data(), note_r.data(), count);
                    return voice.stereo;
                },
                *v);
            float* out_l = l.data() + (from - b0);
            float* out_r = r.data() + (from - b0);
            if (!stereo) {
                const PanGains g = pan_gains(p.pan);
                mix_into(out_l, note_l.data(), count, g.l);
                mix_into(out_r, note_l.data(), count, g.r);
            } else {
                mix_into(out_l, note_l.data(), count, 1.0f);
                mix_into(out_r, note_r.data(), count, 1.0f);
            }
            if (end <= b1) v.reset();
        }
    }

    // The timeline mixed frame by frame, a block at a time, over its first n frames: the notes
    // with the lead's ping-pong echo. The echo keeps only its last `d` frames (rings). Blocks
    // start at multiples of `block` whatever the frames asked for at a time.
    class Mixer {
    public:
        Mixer(const Track& track, std::size_t n)
            : track_(track),
              n_(n),
              d_(std::max<std::size_t>(track.frames(track.mix_.echo_beats), 1)),
              bed_l_(block),
              bed_r_(block),
              lead_l_(block),
              lead_r_(block),
              note_l_(block),
              note_r_(block),
              dry_(d_, 0.0f),
              wl_(d_, 0.0f),
              wr_(d_, 0.0f),
              voices_(track.placements_.size()) {}

        std::size_t at() const { return i_; }  // the next frame to mix

        // Hands emit(frame, left, right) the frames from at() up to `until` (at most n), in order.
        template <class Emit>
        void run(std::size_t until, Emit&& emit) {
            until = std::min(until, n_);
            const float feedback = track_.mix_.feedback, wet = track_.mix_.wet;
            while (i_ < until) {
                if (i_ == b1_) {
                    b0_ = i_;
                    b1_ = std::min(n_, b0_ + block);
                    track_.mix_block(false, b0_, b1_, n_, bed_l_, bed_r_, voices_, note_l_, note_r_);
                    track_.mix_block(true, b0_, b1_, n_, lead_l_, lead_r_, voices_, note_l_, note_r_);
                }
                for (const std::size_t stop = std::min(until, b1_); i_ < stop; ++i_) {
                    const std::size_t j = i_ - b0_, k = i_ % d_;
                    float el = 0.0f, er = 0.0f;
                    if (i_ >= d_) {
                        el = 0.5f * dry_[k] + feedback * wr_[k];
                        er = feedback * wl_[k];
                        wl_[k] = el;
                        wr_[k] = er;
                    }
                    dry_[k] = lead_l_[j] + lead_r_[j];
                    emit(i_, bed_l_[j] + (lead_l_[j] + wet * el), bed_r_[j] + (lead_r_[j] + wet * er));
                }
            }
        }

    private:
        const Track& track_;
        std::size_t n_, d_;
        Buffer bed_l_, bed_r_, lead_l_, lead_r_, note_l_, note_r_;
        Buffer dry_;      // slot i % d: both sides of the lead at frame i, read at i + d
        Buffer wl_, wr_;  // slot i % d: the echo at frame i - d, until frame i replaces it
        Voices voices_;
        std::size_t i_ = 0, b0_ = 0, b1_ = 0;
    };

    // Hands emit(frame, left, right) every frame of the loop and its tail in order.
    template <class Emit>
    void mix_loop(Emit&& emit) const {
        const std::size_t n = loop_frames_ + frames_of(tail_seconds);
        Mixer(*this, n).run(n, emit);
    }

    // The first of the two passes: the gain that brings the loudest sample to the mix's peak,
    // with the loop's head (a tail long) mixed and the tail folded onto it.
    float first_pass(Buffer& head_l, Buffer& head_r) const {
        const std::size_t tail = head_l.size();
        float max_abs = 0.0f;
        mix_loop([&](std::size_t i, float vl, float vr) {
            if (i < tail) {
                head_l[i] = vl;
                head_r[i] = vr;
                return;
            }
            if (i >= loop_frames_) {
                const std::size_t j = i - loop_frames_;
                vl = head_l[j] += vl;
                vr = head_r[j] += vr;
            }
            max_abs = std::max({max_abs, std::abs(vl), std::abs(vr)});
        });
        return max_abs > 0.0f ? mix_.peak * 32767.0f / max_abs : 0.0f;
    }

    // Frames a note lasts: what its voice makes.
    static std::size_t length_of(const NoteKey& key) {
        switch (key.instrument) {
        case Instrument::ep:
        case Instrument::pad:
        case Instrument::bass:
        case Instrument::lead: return envelope_of(key).length();
        case Instrument::kick: return frames_of(kick_seconds);
        case Instrument::snare: return frames_of(snare_seconds);
        case Instrument::hat: return frames_of(hat_seconds);
        }
        return 0;
    }

    // The shape of a tonal note held for its gate.
    static Envelope envelope_of(const NoteKey& key) {
        switch (key.instrument) {
        case Instrument::ep: return Envelope(0.003, 1.1, 0.0f, 0.12, key.gate);
        case Instrument::pad: return Envelope(0.4, 1.0, 1.0f, 0.25, key.gate);
        case Instrument::bass: return Envelope(0.005, 0.3, 0.6f, 0.04, key.gate);
        default: return Envelope(0.03, 0.8, 0.75f, 0.1, key.gate);
        }
    }
    static constexpr double kick_seconds = 0.4, snare_seconds = 0.3, hat_seconds = 0.08;

    std::size_t beat_frames_;
    std::size_t loop_frames_;
    std::vector<Placement> placements_;
    int take_ = 0;
    Mix mix_{0.75, 0.3f, 0.25f, 0.72f};

    friend class TrackStream;
};

// The track played as it is made: its first pass finds its loudness and its head (the
// loop's first frames with the tail folded on, kept as samples); then each turn of the loop
// is mixed again as it plays, its head taken from what was kept.
class TrackStream final : public ClipStream {
public:
    explicit TrackStream(Track track) : track_(std::move(track)), tail_(frames_of(Track::tail_seconds)) {
        Buffer head_l(tail_, 0.0f), head_r(tail_, 0.0f);
        gain_ = track_.first_pass(head_l, head_r);
        head_.resize(2 * tail_);
        for (std::size_t i = 0; i < tail_; ++i) {
            head_[2 * i] = pcm16(head_l[i], gain_);
            head_[2 * i + 1] = pcm16(head_r[i], gain_);
        }
    }
    int channels() const override { return 2; }
    void read(std::span<std::int16_t> out) override {
        const std::size_t frames = out.size() / 2, loop = track_.loop_frames_;
        std::size_t k = 0;
        while (k < frames) {
            if (!mixer_ || mixer_->at() == loop) mixer_.emplace(track_, loop);  // the loop from its top
            mixer_->run(std::min(loop, mixer_->at() + (frames - k)), [&](std::size_t i, float vl, float vr) {
                if (i < tail_) {
                    out[2 * k] = head_[2 * i];
                    out[2 * k + 1] = head_[2 * i + 1];
                } else {
                    out[2 * k] = pcm16(vl, gain_);
                    out[2 * k + 1] = pcm16(vr, gain_);
                }
                ++k;
            });
        }
    }

private:
    Track track_;
    std::size_t tail_;
    float gain_ = 0.0f;
    std::vector<std::int16_t> head_;
    std::optional<Track::Mixer> mixer_;
};

const std::array<Rhythm, 4> menu_rhythms = {
    Rhythm{{0, 1.5}, {1.5, 0.5}, {2, 1}, {3, 1}},
    Rhythm{{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 1.5}, {3.5, 0.5}},
    Rhythm{{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 2}},
    Rhythm{{0, 1}, {1, 3}},
};

const std::array<Rhythm, 4> flight_rhythms = {
    Rhythm{{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
    Rhythm{{0, 1.5}, {1.5, 1}, {2.5, 1.5}},
    Rhythm{{0, 0.5}, {0.5, 1}, {1.5, 0.5}, {2, 1}, {3, 0.5}, {3.5, 0.5}},
    Rhythm{{0, 1.5}, {1.5, 0.5}, {2, 2}},
};

// Menu: 90 beats a minute in C, electric piano over a pad, a walking-light bass, brushed
// drums; four bars of introduction, then the tune.
Track menu_track() {
    const std::vector<int> maj7{0, 4, 7, 11}, m7{0, 3, 7, 10}, dom7{0, 4, 7, 10}, sus{0, 5, 7, 10};
    const std::vector<Chord> chords = {
        {0, maj7}, {9, m7}, {5, maj7}, {7, sus},  {0, maj7}, {9, m7}, {2, m7},   {7, dom7},
        {5, maj7}, {4, m7}, {2, m7},   {7, dom7}, {0, maj7}, {9, m7}, {5, maj7}, {7, sus},
    };
    Track t(90.0, 16);
    for (int bar = 0; bar < 16; ++bar) {
        const Chord& c = chords[static_cast<std::size_t>(bar)];
        const double b0 = bar * 4.0;
        for (int n : voicing(c, 60)) t.pad(b0, 4.0, n, 0.10f);
        float pan = -0.2f;
        for (int n : voicing(c, 66)) {
            t.ep(b0, 2.4, n, 0.2f, pan);
            t.ep(b0 + 2.5, 1.4, n, 0.15f, pan);
            pan += 0.13f;
        }
        const int root = bass_root(c);
        t.bass(b0, 1.4, root, 0.5f);
        t.bass(b0 + 1.5, 0.45, root + 7, 0.35f);
        t.bass(b0 + 2.0, 1.9, root, 0.45f);
        for (int e = 0; e < 8; ++e) t.hat(b0 + e * 0.5, e % 2 == 0 ? 0.25f : 0.15f);
        t.kick(b0, 0.6f);
        if (bar >= 4) {
            t.kick(b0 + 2.5, 0.45f);
            t.snare(b0 + 1.0, 0.35f);
            t.snare(b0 + 3.0, 0.35f);
        }
    }
    t.snare(15 * 4.0 + 3.5, 0.28f);  // a pickup back into the top
    t.phrase(chords, 4, 0, 0xA11, menu_rhythms, 0.28f);
    t.phrase(chords, 8, 0, 0xB22, menu_rhythms, 0.28f);
    t.phrase(chords, 12, 0, 0xA11, menu_rhythms, 0.28f);
    t.set_mix({0.75, 0.35f, 0.3f, 0.72f});
    return t;
}

// Flight: 100 beats a minute in D, brighter and moving: eighth-note bass, piano stabs, a
// steady beat and a tune all the way through.
Track flight_track() {
    const std::vector<int> add9{0, 4, 7, 14}, triad{0, 4, 7}, m7{0, 3, 7, 10}, maj7{0, 4, 7, 11}, sus4{0, 5, 7},
        dom7{0, 4, 7, 10};
    const std::vector<Chord> chords = {
        {2, add9}, {9, triad}, {11, m7},   {7, maj7},  {2, add9}, {9, triad}, {11, m7},  {7, maj7},
        {4, m7},   {7, maj7},  {2, triad}, {9, triad}, {4, m7},   {7, maj7},  {9, sus4}, {9, dom7},
    };
    Track t(100.0, 16);
    static constexpr int bass_steps[] = {0, 0, 12, 0, 7, 0, 12, 7};
    for (int bar = 0; bar < 16; ++bar) {
        const Chord& c = chords[static_cast<std::size_t>(bar)];
        const double b0 = bar * 4.0;
        for (int n : voicing(c, 62)) t.pad(b0, 4.0, n, 0.09f);
        float pan = -0.25f;
        for (int n : voicing(c, 69)) {
            t.ep(b0, 0.9, n, 0.16f, pan);
            t.ep(b0 + 1.5, 0.9, n, 0.13f, pan);
            t.ep(b0 + 3.0, 0.9, n, 0.14f, pan);
            pan += 0.15f;
        }
        const int root = bass_root(c);
        for (int e = 0; e < 8; ++e) t.bass(b0 + e * 0.5, 0.45, root + bass_steps[e], e % 2 == 0 ? 0.5f : 0.38f);
        for (int e = 0; e < 8; ++e) t.hat(b0 + e * 0.5, e % 2 == 0 ? 0.28f : 0.16f);
        t.kick(b0, 0.7f);
        t.kick(b0 + 1.5, 0.45f);
        t.kick(b0 + 2.0, 0.6f);
        t.snare(b0 + 1.0, 0.45f);
        t.snare(b0 + 3.0, 0.45f);
        if (bar == 7 || bar == 15) {
            t.snare(b0 + 3.5, 0.3f);
            t.snare(b0 + 3.75, 0.35f);
        }
    }
    t.phrase(chords, 0, 2, 0xC33, flight_rhythms, 0.26f);
    t.phrase(chords, 4, 2, 0xC33, flight_rhythms, 0.26f);
    t.phrase(chords, 8, 2, 0xD44, flight_rhythms, 0.26f);
    t.phrase(chords, 12, 2, 0xE55, flight_rhythms, 0.26f);
    t.set_mix({0.75, 0.3f, 0.25f, 0.72f});
    return t;
}

Clip make_music_menu() { return menu_track().finish(); }
Clip make_music_flight() { return flight_track().finish(); }
std::unique_ptr<ClipStream> stream_music_menu() { return std::make_unique<TrackStream>(menu_track()); }
std::unique_ptr<ClipStream> stream_music_flight() { return std::make_unique<TrackStream>(flight_track()); }

constexpr ClipRecipe recipes[] = {
    {"click", make_click},
    {"chime", make_chime},
    {"hiss", make_hiss},
    {"door", make_door},
    {"explosion", make_explosion},
    {"typing", make_typing},
    {"welcome", make_welcome},
    {"engine_prop", make_engine_prop},
    {"engine_jet", make_engine_jet},
    {"truck_engine", make_truck_engine},
    {"music_menu", make_music_menu, false, stream_music_menu},
    {"music_flight", make_music_flight, false, stream_music_flight},
};

}  // namespace

void install_game_sounds() { set_clip_recipes(recipes); }

}  // namespace nq
