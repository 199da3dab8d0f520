/*
 * Stands in for a sound device by bookkeeping alone: a backend operation is appended to one call
 * log, and the voice, music, master volume or pause state it affects is updated beside it. The log
 * keeps values as asked while the state keeps them clamped, so the two can differ. Voices stay in
 * the map after they stop, so their last state can still be read by id.
 */
#include "platform/core/null_audio.h"

#include <algorithm>

namespace nq {

int NullAudio::count(AudioCall::Op op) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [op](const AudioCall& c) { return c.op == op; }));
}

int NullAudio::plays_of(std::string_view clip) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [clip](const AudioCall& c) {
        return c.op == AudioCall::Op::play && c.clip == clip;
    }));
}

const NullAudio::VoiceState* NullAudio::voice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

NullAudio::VoiceState* NullAudio::find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

// Nothing is logged here, because no backend operation was asked for.
void NullAudio::finish_one_shots() {
    for (auto& [id, v] : voices_) {
        if (!v.loop) v.playing = false;
    }
}

void NullAudio::record(AudioCall::Op op, VoiceId voice, std::string_view clip, float value, bool loop) {
    calls_.push_back(AudioCall{op, voice, std::string(clip), value, loop});
}

// Ids count up from no_voice and are not reused when a voice stops, so playing the same clip twice
// gives two separate voices.
VoiceId NullAudio::play_voice(std::string_view clip, float volume, bool loop, float pitch) {
    const VoiceId id = ++last_id_;
    voices_[id] = VoiceState{std::string(clip), clamp_volume(volume), clamp_pitch(pitch), 0.0f, loop, true};
    record(AudioCall::Op::play, id, clip, volume, loop);
    return id;
}

void NullAudio::stop_voice(VoiceId voice) {
    // Logged before the lookup, so a stop for an unknown id still shows in calls() while changing
    // no voice.
    record(AudioCall::Op::stop, voice, {}, 0.0f);
    if (VoiceState* v = find(voice)) v->playing = false;
}

void NullAudio::set_voice_volume(VoiceId voice, float volume) {
    record(AudioCall::Op::set_volume, voice, {}, volume);
    if (VoiceState* v = find(voice)) v->volume = clamp_volume(volume);
}

void NullAudio::set_voice_pitch(VoiceId voice, float pitch) {
    record(AudioCall::Op::set_pitch, voice, {}, pitch);
    if (VoiceState* v = find(voice)) v->pitch = clamp_pitch(pitch);
}

void NullAudio::set_voice_pan(VoiceId voice, float pan) {
    record(AudioCall::Op::set_pan, voice, {}, pan);
    if (VoiceState* v = find(voice)) v->pan = clamp_pan(pan);
}

bool NullAudio::voice_playing(VoiceId voice) const {
    // The parameter hides the method of the same name, hence this->.
    const VoiceState* v = this->voice(voice);
    return v != nullptr && v->playing;
}

void NullAudio::prepare(std::string_view clip) { record(AudioCall::Op::prepare, no_voice, clip, 0.0f); }

void NullAudio::play_music(std::string_view clip, float volume) {
    record(AudioCall::Op::play_music, no_voice, clip, volume);
    music_ = std::string(clip);
    music_volume_ = clamp_volume(volume);
}

void NullAudio::set_music_volume(float volume) {
    record(AudioCall::Op::set_music_volume, no_voice, {}, volume);
    music_volume_ = clamp_volume(volume);
}

void NullAudio::stop_music() {
    record(AudioCall::Op::stop_music, no_voice, {}, 0.0f);
    music_.clear();
}

void NullAudio::set_master_volume(float volume) {
    record(AudioCall::Op::set_master_volume, no_voice, {}, volume);
    master_volume_ = clamp_volume(volume);
}

// Only this flag changes: voice_playing() can still return true while paused.
void NullAudio::pause_all() {
    record(AudioCall::Op::pause_all, no_voice, {}, 0.0f);
    paused_ = true;
}

void NullAudio::resume_all() {
    record(AudioCall::Op::resume_all, no_voice, {}, 0.0f);
    paused_ = false;
}

}  // namespace nq
