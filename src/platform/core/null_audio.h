#pragma once
// An audio backend that plays nothing and remembers everything: each call in order, and the
// state a real device would be in (which voices play, at what volume and pitch, which track
// is on the music channel). Tests of sound-playing behaviours assert on it.
#include "platform/core/audio_backend.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nq {

struct AudioCall {
    enum class Op : std::uint8_t {
        play,
        stop,
        set_volume,
        set_pitch,
        set_pan,
        prepare,
        play_music,
        set_music_volume,
        stop_music,
        set_master_volume,
        pause_all,
        resume_all,
    };
    Op op = Op::play;
    VoiceId voice = no_voice;  // for the voice operations
    std::string clip;          // for play, prepare and play_music
    float value = 0.0f;        // the volume, pitch or pan as asked, before clamping
    bool loop = false;         // for play
};

class NullAudio final : public AudioBackend {
public:
    struct VoiceState {
        std::string clip;
        float volume = 1.0f;  // clamped, as a device would play it
        float pitch = 1.0f;
        float pan = 0.0f;
        bool loop = false;
        bool playing = true;
    };

    const std::vector<AudioCall>& calls() const { return calls_; }
    void clear_calls() { calls_.clear(); }
    int count(AudioCall::Op op) const;
    int plays_of(std::string_view clip) const;
    // The state of a voice this backend started; nullptr for any other id.
    const VoiceState* voice(VoiceId id) const;
    // Ends every one-shot voice, as if their sounds had played out. Loops go on.
    void finish_one_shots();

    float music_volume() const { return music_volume_; }
    bool paused() const { return paused_; }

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
    std::string music() const override { return music_; }
    void set_master_volume(float volume) override;
    float master_volume() const override { return master_volume_; }
    void pause_all() override;
    void resume_all() override;

private:
    VoiceState* find(VoiceId id);
    void record(AudioCall::Op op, VoiceId voice, std::string_view clip, float value, bool loop = false);

    std::vector<AudioCall> calls_;
    std::map<VoiceId, VoiceState> voices_;
    VoiceId last_id_ = no_voice;
    std::string music_;
    float music_volume_ = 1.0f;
    float master_volume_ = 1.0f;
    bool paused_ = false;
};

}  // namespace nq
