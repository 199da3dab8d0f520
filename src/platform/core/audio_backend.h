#pragma once
// What the game asks of the sound system: voices (one playing sound each, addressed by id),
// one music channel and a master volume. The SDL2_mixer device implements it; NullAudio
// records every call for tests and headless runs.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nq {

// Where a backend writes its one-line reports (a device that cannot open, an unknown sound).
using LogFn = std::function<void(const std::string&)>;

// Names one started sound. Ids are never reused within a backend, so an id whose sound has
// ended (or was stolen for a newer one) stays harmless: every call on it does nothing.
using VoiceId = std::uint64_t;
inline constexpr VoiceId no_voice = 0;

// Volumes are 0..1; anything else (7.5, -1, NaN) is brought into range.
inline float clamp_volume(float v) { return std::isnan(v) ? 0.0f : (v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v)); }

// Pitch is a playback-rate factor (2 = an octave up). Kept within two octaves either way.
inline constexpr float min_pitch = 0.25f;
inline constexpr float max_pitch = 4.0f;
inline float clamp_pan(float p) { return std::isnan(p) ? 0.0f : (p < -1.0f ? -1.0f : (p > 1.0f ? 1.0f : p)); }

inline float clamp_pitch(float p) {
    return std::isnan(p) ? 1.0f : (p < min_pitch ? min_pitch : (p > max_pitch ? max_pitch : p));
}

class AudioBackend;

// A handle on a started sound. It holds the backend by pointer: the backend lives as long
// as the program, handles are dropped with the scenes that made them.
class Voice {
public:
    Voice() = default;
    Voice(AudioBackend* backend, VoiceId id) : backend_(backend), id_(id) {}

    // False when nothing was started (unknown clip, no free channel, silent device).
    bool valid() const { return backend_ != nullptr && id_ != no_voice; }
    VoiceId id() const { return id_; }

    void stop();
    void set_volume(float volume);
    void set_pitch(float pitch);
    void set_pan(float pan);
    // True until the sound has played out, was stopped or was stolen for a newer one.
    bool is_playing() const;

private:
    AudioBackend* backend_ = nullptr;
    VoiceId id_ = no_voice;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the named clip; a looping voice plays until stopped.
    Voice play(std::string_view clip, float volume = 1.0f, bool loop = false, float pitch = 1.0f) {
        return Voice(this, play_voice(clip, volume, loop, pitch));
    }

    // Returns no_voice when nothing could be started.
    virtual VoiceId play_voice(std::string_view clip, float volume, bool loop, float pitch) = 0;
    virtual void stop_voice(VoiceId voice) = 0;
    virtual void set_voice_volume(VoiceId voice, float volume) = 0;
    virtual void set_voice_pitch(VoiceId voice, float pitch) = 0;
    // Where the sound sits between the speakers: -1 all left, 0 the middle, 1 all right.
    virtual void set_voice_pan(VoiceId voice, float pan) = 0;
    virtual bool voice_playing(VoiceId voice) const = 0;

    // Readies a clip ahead of its first use (a music track takes a few tens of milliseconds
    // to synthesise): call it while a loading screen is up.
    virtual void prepare(std::string_view clip) = 0;

    // The music channel plays one looping track at a time, beside all voices. Asking for the
    // track that is already playing only changes its volume; it does not restart it.
    virtual void play_music(std::string_view clip, float volume) = 0;
    virtual void set_music_volume(float volume) = 0;
    virtual void stop_music() = 0;
    // The track on the music channel, empty when none.
    virtual std::string music() const = 0;

    // Scales every voice and the music; 0 silences the game while it loads or pauses.
    virtual void set_master_volume(float volume) = 0;
    virtual float master_volume() const = 0;

    // For the background state: everything holds its place and resumes where it was.
    virtual void pause_all() = 0;
    virtual void resume_all() = 0;

    // Once a frame, on the game's thread: work that waited for something made in the background
    // (a music track asked for before its synthesis ended starts here).
    virtual void update() {}
};

inline void Voice::stop() {
    if (valid()) backend_->stop_voice(id_);
}
inline void Voice::set_volume(float volume) {
    if (valid()) backend_->set_voice_volume(id_, volume);
}
inline void Voice::set_pitch(float pitch) {
    if (valid()) backend_->set_voice_pitch(id_, pitch);
}
inline void Voice::set_pan(float pan) {
    if (valid()) backend_->set_voice_pan(id_, pan);
}
inline bool Voice::is_playing() const { return valid() && backend_->voice_playing(id_); }

}  // namespace nq
