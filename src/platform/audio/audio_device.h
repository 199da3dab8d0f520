#pragma once
// The game's sound on SDL2_mixer: synthesised clips on a fixed set of voice channels plus one
// music channel, under a master volume. When no audio device can be opened (no sound card,
// a test machine) open() still returns a device: a silent one that accepts every call.
// Call it from one thread (the game's); the mixing runs on SDL's audio thread.
#include "platform/core/audio_backend.h"

#include <memory>
#include <string>

namespace nq {

class AudioDevice final : public AudioBackend {
public:
    struct Options {
        int voices = 16;           // channels for sounds; the music channel comes on top
        int buffer_frames = 1024;  // per mixing pass: about 23 ms at 44100 Hz
        std::string device_name;   // empty: the system's default output
    };

    static std::unique_ptr<AudioDevice> open(LogFn log);
    static std::unique_ptr<AudioDevice> open(LogFn log, const Options& options);
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // True when no device could be opened and nothing will be heard.
    bool is_silent() const;

    VoiceId play_voice(std::string_view clip, float volume, bool loop, float pitch) override;
    void stop_voice(VoiceId voice) override;
    void set_voice_volume(VoiceId voice, float volume) override;
    void set_voice_pitch(VoiceId voice, float pitch) override;
    void set_voice_pan(VoiceId voice, float pan) override;
    bool voice_playing(VoiceId voice) const override;
    void prepare(std::string_view clip) override;
    void play_music(std::string_view clip, float volume) override;
    void set_music_volume(float volume) override;
    void stop_music() override;
    std::string music() const override;
    void set_master_volume(float volume) override;
    float master_volume() const override;
    void pause_all() override;
    void resume_all() override;
    // A track asked for while it was still being synthesised starts once it is ready: music()
    // names it from the request on, music_sounding() says when it is really on the channel.
    void update() override;
    bool music_sounding() const;

private:
    struct Impl;
    explicit AudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace nq
