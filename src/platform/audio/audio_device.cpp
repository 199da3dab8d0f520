#include "platform/audio/audio_device.h"

#include "platform/audio/resampler.h"
#include "platform/synth/synth.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace nq {
namespace {

constexpr int device_rate = 44100;
constexpr int music_channel = 0;               // mixer channel 0; voices use 1..n
constexpr float release_step = 1.0f / 441.0f;  // a stopped sound fades out over 10 ms, no click

// SDL_mixer is one global mixer per process: a second device stays silent.
std::atomic<bool> mixer_in_use{false};

int mix_volume(float v) { return static_cast<int>(std::lround(clamp_volume(v) * MIX_MAX_VOLUME)); }

// One mixer channel. Every channel plays a silent looping carrier chunk and its effect writes
// the real sound from the clip: that is how pitch can change while a sound plays, and how a
// sound ends exactly where its clip does.
// A music track played as it is made: the warmer keeps its ring up to two seconds ahead of the
// music channel, which takes from it on the audio thread. One writer, one reader; the counts
// run on from the start, in samples (stereo: always whole frames).
struct MusicStream {
    static constexpr std::size_t ring_samples = 2 * 2 * device_rate;

    std::string track;
    std::unique_ptr<ClipStream> source;
    std::vector<std::int16_t> ring = std::vector<std::int16_t>(ring_samples);
    std::atomic<std::size_t> written{0}, taken{0};

    // The warmer: tops the ring up.
    void fill() {
        std::size_t w = written.load(std::memory_order_relaxed);
        std::size_t room = ring.size() - (w - taken.load(std::memory_order_acquire));
        while (room > 0) {
            const std::size_t at = w % ring.size(), n = std::min(room, ring.size() - at);
            source->read({ring.data() + at, n});
            w += n;
            room -= n;
        }
        written.store(w, std::memory_order_release);
    }
    // The audio thread: what the ring holds, silence past it (the warmer fell behind).
    void take(std::int16_t* out, std::size_t samples) {
        const std::size_t r = taken.load(std::memory_order_relaxed);
        const std::size_t n = std::min(samples, written.load(std::memory_order_acquire) - r);
        for (std::size_t k = 0; k < n; ++k) out[k] = ring[(r + k) % ring.size()];
        std::fill(out + n, out + samples, std::int16_t{0});
        taken.store(r + n, std::memory_order_release);
    }
};

struct Channel {
    // Read and advanced by the audio thread while the channel's effect is registered.
    Resampler resampler;
    MusicStream* stream = nullptr;  // the music channel's track played as it is made, else the clip
    double rate_scale = 1.0;        // clip rate over device rate
    float release_gain = 1.0f;
    std::atomic<float> pitch{1.0f};
    std::atomic<bool> releasing{false};  // stopped: fade out, then finish
    std::atomic<bool> finished{false};   // nothing more will sound here
    const std::atomic<bool>* paused = nullptr;

    // The game thread's bookkeeping.
    VoiceId id = no_voice;  // what plays here; no_voice once it ended or was stopped
    bool loop = false;
    std::string clip;
};

void SDLCALL render_channel(int, void* stream, int len, void* udata) {
    auto& ch = *static_cast<Channel*>(udata);
    auto* out = static_cast<std::int16_t*>(stream);
    const std::size_t samples = static_cast<std::size_t>(len) / sizeof(std::int16_t);
    if (ch.paused->load(std::memory_order_relaxed)) {
        std::fill_n(out, samples, std::int16_t{0});
        return;
    }
    bool done = false;
    if (ch.stream) {
        ch.stream->take(out, samples);
    } else {
        ch.resampler.render({out, samples}, 2, ch.pitch.load(std::memory_order_relaxed) * ch.rate_scale);
        done = ch.resampler.finished();
    }
    if (ch.releasing.load(std::memory_order_relaxed)) {
        for (std::size_t i = 0; i + 1 < samples; i += 2) {
            out[i] = static_cast<std::int16_t>(out[i] * ch.release_gain);
            out[i + 1] = static_cast<std::int16_t>(out[i + 1] * ch.release_gain);
            ch.release_gain = std::max(0.0f, ch.release_gain - release_step);
        }
        done = done || ch.release_gain <= 0.0f;
    }
    if (done) ch.finished.store(true, std::memory_order_release);
}

}  // namespace

struct AudioDevice::Impl {
    LogFn log;
    bool open = false;
    std::vector<std::unique_ptr<Channel>> channels;  // [music_channel] is the music
    std::vector<std::int16_t> carrier_samples;
    Mix_Chunk* carrier = nullptr;
    std::atomic<bool> paused{false};
    VoiceId last_id = no_voice;
    float master = 1.0f;  // kept for the silent device
    std::string silent_music;
    std::string pending_music;  // asked for before its track was made; update() starts it
    // The track the music channel played before the one it plays now: update() hands its samples
    // back once the channel has let go of it, so only the music that plays keeps its memory.
    std::string retired_music;
    std::set<std::string, std::less<>> voiced_tracks;  // tracks played as voices: never handed back
    std::string music_reading;  // the track the music channel's effect reads (fading out included)
    // Tracks played as they are made: the warmer opens the one asked for (stream_request) into
    // ready_stream; update() starts it as playing_stream, which the warmer then keeps filled.
    std::mutex stream_mutex;  // playing_stream and ready_stream
    std::unique_ptr<MusicStream> playing_stream, ready_stream;
    std::atomic<bool> stream_ready{false};
    std::string stream_request;  // under warm_mutex
    float pending_volume = 1.0f;
    std::set<std::string, std::less<>> reported;  // unknown names already logged
    bool reported_full = false;
    // Synthesises the sound effects ahead of their first use, and each music track once it is
    // first asked for (before any effect still to make), so no frame waits for a track and a
    // track nobody plays is never made. Without it (no thread could start) a clip is made when
    // it is first asked for.
    std::thread warmer;
    std::atomic<bool> closing{false};
    std::mutex warm_mutex;
    std::condition_variable warm_wake;
    std::vector<std::string_view> warm_requests;  // tracks asked for, names from clip_names()

    ~Impl() {
        {
            std::lock_guard lock(warm_mutex);
            closing = true;
        }
        warm_wake.notify_all();
        if (warmer.joinable()) warmer.join();
        if (!open) return;
        Mix_HaltChannel(-1);  // removes every channel's effect under the mixer's lock
        Mix_FreeChunk(carrier);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixer_in_use = false;
    }

    void warm() {
        const std::span<const std::string_view> names = clip_names();
        std::size_t next = 0;  // the next effect to make ahead
        for (;;) {
            std::string_view name;
            std::string to_open;
            {
                std::unique_lock lock(warm_mutex);
                while (next < names.size() && !made_ahead(names[next])) ++next;
                // Woken for work, and ten times a second to keep a playing track's ring filled.
                warm_wake.wait_for(lock, std::chrono::milliseconds(100), [&] {
                    return closing.load() || !stream_request.empty() || !warm_requests.empty() || next < names.size();
                });
                if (closing.load()) return;
                if (!stream_request.empty()) {
                    to_open.swap(stream_request);
                } else if (!warm_requests.empty()) {
                    name = warm_requests.front();
                    warm_requests.erase(warm_requests.begin());
                } else if (next < names.size()) {
                    name = names[next++];
                }
            }
            if (!to_open.empty()) {
                auto made = std::make_unique<MusicStream>();
                made->track = to_open;
                made->source = open_stream(to_open);
                if (made->source) made->fill();
                {
                    std::lock_guard hold(stream_mutex);
                    ready_stream = made->source ? std::move(made) : nullptr;
                }
                stream_ready.store(true, std::memory_order_release);
            } else if (!name.empty()) {
                clip(name);
            }
#if defined(__GLIBC__)
            // A track's making frees megabytes of mixing buffers this thread's heap would
            // otherwise keep: hand them back before the game's next load needs room.
            if (!to_open.empty() || (!name.empty() && !made_ahead(name))) malloc_trim(0);
#endif
            std::lock_guard hold(stream_mutex);
            if (playing_stream) playing_stream->fill();
        }
    }

    // Has the warmer make the named track next (it is a clip name).
    void ask_warmer(std::string_view name) {
        const auto names = clip_names();
        const auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end()) return;
        {
            std::lock_guard lock(warm_mutex);
            if (std::find(warm_requests.begin(), warm_requests.end(), *it) == warm_requests.end())
                warm_requests.push_back(*it);
        }
        warm_wake.notify_one();
    }

    void say(const std::string& line) const {
        if (log) log(line);
    }

    const Clip* known(std::string_view name) {
        if (is_clip_name(name)) return &nq::clip(name);
        if (reported.emplace(name).second) say("audio: there is no sound named '" + std::string(name) + "'");
        return nullptr;
    }

    // The voice channel playing `id`, or -1.
    int channel_of(VoiceId id) const {
        if (id == no_voice) return -1;
        for (std::size_t i = 1; i < channels.size(); ++i) {
            if (channels[i]->id == id) return static_cast<int>(i);
        }
        return -1;
    }

    // The sound fades out on the audio thread; the channel is free as soon as it is silent.
    void release(int index) {
        Channel& ch = *channels[static_cast<std::size_t>(index)];
        ch.releasing.store(true, std::memory_order_relaxed);
        ch.id = no_voice;
    }

    // A silent voice channel, else one still fading out, else the one with the oldest
    // one-shot, else -1 (every channel holds a loop).
    int pick_channel() const {
        int fading = -1, oldest = -1;
        for (std::size_t i = 1; i < channels.size(); ++i) {
            const Channel& ch = *channels[i];
            const bool silent = ch.finished.load(std::memory_order_acquire) || (ch.id == no_voice && !ch.releasing);
            if (silent) return static_cast<int>(i);
            if (ch.id == no_voice) {
                if (fading < 0) fading = static_cast<int>(i);
            } else if (!ch.loop && (oldest < 0 || ch.id < channels[static_cast<std::size_t>(oldest)]->id)) {
                oldest = static_cast<int>(i);
            }
        }
        return fading >= 0 ? fading : oldest;
    }

    void retire_music(const std::string& track) {
        if (track.empty() || made_ahead(track) || voiced_tracks.contains(track)) return;
        if (!retired_music.empty() && retired_music != track) forget_retired_music();
        retired_music = track;
    }

    // The retired track is handed back once the music channel no longer reads it: another track
    // took the channel, or it has faded out (the channel is then halted, under the mixer's lock).
    // A track asked for again before that is kept.
    void forget_retired_music() {
        if (retired_music.empty()) return;
        Channel& ch = *channels[music_channel];
        if (ch.clip == retired_music || pending_music == retired_music) {
            retired_music.clear();  // playing again, or about to
            return;
        }
        if (music_reading == retired_music) {
            if (ch.releasing.load(std::memory_order_relaxed) && !ch.finished.load(std::memory_order_acquire)) return;
            Mix_HaltChannel(music_channel);  // from here the audio thread leaves the old track alone
            music_reading.clear();
            ch.stream = nullptr;
            set_playing_stream(nullptr);
        }
        forget_clip(retired_music);
        retired_music.clear();
    }

    // Swaps the stream the warmer fills; the music channel no longer reads the old one.
    void set_playing_stream(std::unique_ptr<MusicStream> s) {
        std::unique_ptr<MusicStream> old;
        std::lock_guard hold(stream_mutex);
        old = std::move(playing_stream);
        playing_stream = std::move(s);
    }

    // Starts `track` on the music channel, from its clip or, given `stream`, as it is made.
    bool start_music(const std::string& track, const Clip& clip, float volume,
                     std::unique_ptr<MusicStream> stream = nullptr) {
        const bool started = start(music_channel, clip, volume, true, 1.0f, stream.get()) != no_voice;
        set_playing_stream(started ? std::move(stream) : nullptr);  // the halted channel read the old one
        if (!started) channels[music_channel]->stream = nullptr;
        music_reading = started ? track : std::string();
        channels[music_channel]->clip = started ? track : std::string();
        return started;
    }

    // The stream the warmer made for the track asked for, once it is there; one made for a track
    // asked for before (and since replaced or stopped) goes.
    std::unique_ptr<MusicStream> take_ready_stream() {
        if (!stream_ready.load(std::memory_order_acquire)) return nullptr;
        std::unique_ptr<MusicStream> s;
        {
            std::lock_guard hold(stream_mutex);
            s = std::move(ready_stream);
            stream_ready.store(false, std::memory_order_relaxed);
        }
        if (s && s->track != pending_music) s.reset();
        return s;
    }

    VoiceId start(int index, const Clip& clip, float volume, bool loop, float pitch, MusicStream* stream = nullptr) {
        Mix_HaltChannel(index);  // from here the audio thread leaves this channel alone
        Channel& ch = *channels[static_cast<std::size_t>(index)];
        ch.resampler = Resampler(clip.samples, clip.channels, loop);
        ch.stream = stream;
        ch.rate_scale = static_cast<double>(clip.sample_rate) / device_rate;
        ch.release_gain = 1.0f;
        ch.pitch.store(clamp_pitch(pitch), std::memory_order_relaxed);
        ch.releasing.store(false, std::memory_order_relaxed);
        ch.finished.store(false, std::memory_order_relaxed);
        ch.loop = loop;
        ch.id = no_voice;
        Mix_Volume(index, mix_volume(volume));
        // Registered on the halted channel, so the first mixing pass already goes through it.
        if (Mix_RegisterEffect(index, render_channel, nullptr, &ch) == 0) {
            say(std::string("audio: cannot start a sound: ") + Mix_GetError());
            return no_voice;
        }
        if (Mix_PlayChannel(index, carrier, -1) < 0) {
            Mix_UnregisterAllEffects(index);
            say(std::string("audio: cannot start a sound: ") + Mix_GetError());
            return no_voice;
        }
        if (paused.load()) Mix_Pause(index);
        ch.id = ++last_id;
        return ch.id;
    }
};

AudioDevice::AudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
AudioDevice::~AudioDevice() = default;

std::unique_ptr<AudioDevice> AudioDevice::open(LogFn log) { return open(std::move(log), Options{}); }

std::unique_ptr<AudioDevice> AudioDevice::open(LogFn log, const Options& options) {
    auto impl = std::make_unique<Impl>();
    impl->log = std::move(log);
    auto silent = [&impl](const std::string& why) {
        impl->say("audio: no sound: " + why);
        return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
    };

    if (mixer_in_use.exchange(true)) return silent("another audio device is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        mixer_in_use = false;
        return silent(std::string("SDL audio did not start: ") + SDL_GetError());
    }
    const int buffer = std::clamp(options.buffer_frames, 256, 8192);
    const char* device = options.device_name.empty() ? nullptr : options.device_name.c_str();
    // No format changes allowed: SDL converts to the hardware, our clips stay 16-bit stereo 44100.
    if (Mix_OpenAudioDevice(device_rate, AUDIO_S16SYS, 2, buffer, device, 0) != 0) {
        const std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixer_in_use = false;
        return silent("the audio device did not open: " + error);
    }

    const int voices = std::clamp(options.voices, 1, 64);
    Mix_AllocateChannels(voices + 1);
    impl->carrier_samples.assign(static_cast<std::size_t>(buffer) * 2, 0);
    impl->carrier = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(impl->carrier_samples.data()),
                                      static_cast<Uint32>(impl->carrier_samples.size() * sizeof(std::int16_t)));
    if (impl->carrier == nullptr) {
        const std::string error = Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixer_in_use = false;
        return silent("the mixer refused a sound buffer: " + error);
    }
    for (int i = 0; i <= voices; ++i) {
        auto ch = std::make_unique<Channel>();
        ch->paused = &impl->paused;
        impl->channels.push_back(std::move(ch));
    }
    Mix_MasterVolume(MIX_MAX_VOLUME);
    impl->open = true;
    try {
        impl->warmer = std::thread([warmer = impl.get()] { warmer->warm(); });
    } catch (const std::system_error&) {
        impl->say("audio: clips will be synthesised on first use (no thread to prepare them)");
    }
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
}

bool AudioDevice::is_silent() const { return !impl_->open; }

VoiceId AudioDevice::play_voice(std::string_view clip, float volume, bool loop, float pitch) {
    if (!impl_->open) return no_voice;
    const Clip* c = impl_->known(clip);
    if (c == nullptr) return no_voice;
    if (!made_ahead(clip) && !impl_->voiced_tracks.contains(clip)) impl_->voiced_tracks.emplace(clip);
    const int index = impl_->pick_channel();
    if (index < 0) {
        if (!impl_->reported_full) {
            impl_->reported_full = true;
            impl_->say("audio: every channel holds a looping sound; '" + std::string(clip) +
                       "' and later ones are dropped");
        }
        return no_voice;
    }
    return impl_->start(index, *c, volume, loop, pitch);
}

void AudioDevice::stop_voice(VoiceId voice) {
    if (!impl_->open) return;
    const int index = impl_->channel_of(voice);
    if (index >= 0) impl_->release(index);
}

void AudioDevice::set_voice_volume(VoiceId voice, float volume) {
    if (!impl_->open) return;
    const int index = impl_->channel_of(voice);
    if (index >= 0) Mix_Volume(index, mix_volume(volume));
}

void AudioDevice::set_voice_pitch(VoiceId voice, float pitch) {
    if (!impl_->open) return;
    const int index = impl_->channel_of(voice);
    if (index >= 0) impl_->channels[static_cast<std::size_t>(index)]->pitch.store(clamp_pitch(pitch));
}

void AudioDevice::set_voice_pan(VoiceId voice, float pan) {
    if (!impl_->open) return;
    const int index = impl_->channel_of(voice);
    if (index < 0) return;
    // Constant power: the middle plays both sides at 0.71, so a sound keeps its loudness as it moves;
    // the mixer's own full gain (255 both) is the middle, as without panning.
    const float p = clamp_pan(pan);
    const double a = (p + 1.0) * 0.25 * 3.14159265358979;
    const double norm = 1.0 / std::cos(0.25 * 3.14159265358979);
    auto gain = [&](double g) { return static_cast<Uint8>(std::clamp(std::lround(g * norm * 255.0), 0L, 255L)); };
    Mix_SetPanning(index, gain(std::cos(a)), gain(std::sin(a)));
}

bool AudioDevice::voice_playing(VoiceId voice) const {
    if (!impl_->open) return false;
    const int index = impl_->channel_of(voice);
    return index >= 0 && !impl_->channels[static_cast<std::size_t>(index)]->finished.load(std::memory_order_acquire);
}

void AudioDevice::prepare(std::string_view clip) {
    if (impl_->open) impl_->known(clip);
}

void AudioDevice::play_music(std::string_view clip, float volume) {
    if (!impl_->open) {
        impl_->silent_music = std::string(clip);
        return;
    }
    Channel& ch = *impl_->channels[music_channel];
    if (ch.id != no_voice && ch.clip == clip) {
        Mix_Volume(music_channel, mix_volume(volume));
        return;
    }
    if (!impl_->pending_music.empty() && impl_->pending_music == clip) {
        impl_->pending_volume = volume;
        return;
    }
    if (!is_clip_name(clip)) {
        impl_->known(clip);  // says so once; whatever plays goes on
        return;
    }
    // A track takes a tenth of a second to make: while the warmer makes it, the frame goes on.
    // One that can be played as it is made is, from a stream the warmer opens and fills.
    const bool stream = impl_->warmer.joinable() && streamed(clip);
    const Clip* c = stream ? nullptr : impl_->warmer.joinable() ? ready_clip(clip) : impl_->known(clip);
    if (ch.id != no_voice) impl_->release(music_channel);
    impl_->retire_music(ch.clip);
    ch.clip.clear();
    impl_->pending_music.clear();
    if (stream) {
        impl_->pending_music = std::string(clip);
        impl_->pending_volume = volume;
        {
            std::lock_guard lock(impl_->warm_mutex);
            impl_->stream_request = std::string(clip);
        }
        impl_->warm_wake.notify_one();
        return;
    }
    if (c == nullptr) {
        impl_->pending_music = std::string(clip);
        impl_->pending_volume = volume;
        impl_->ask_warmer(clip);
        return;
    }
    impl_->start_music(std::string(clip), *c, volume);
}

void AudioDevice::update() {
    if (!impl_->open) return;
    impl_->forget_retired_music();
    if (impl_->pending_music.empty()) {
        impl_->take_ready_stream();  // made for a track stopped since: it goes
        return;
    }
    if (impl_->warmer.joinable() && streamed(impl_->pending_music)) {
        auto s = impl_->take_ready_stream();
        if (!s) return;
        static const Clip none;  // the channel reads the stream
        impl_->start_music(impl_->pending_music, none, impl_->pending_volume, std::move(s));
        impl_->pending_music.clear();
        return;
    }
    const Clip* c = ready_clip(impl_->pending_music);
    if (c == nullptr) return;
    impl_->start_music(impl_->pending_music, *c, impl_->pending_volume);
    impl_->pending_music.clear();
}

bool AudioDevice::music_sounding() const { return impl_->open && impl_->channels[music_channel]->id != no_voice; }

void AudioDevice::set_music_volume(float volume) {
    impl_->pending_volume = volume;
    if (impl_->open) Mix_Volume(music_channel, mix_volume(volume));
}

void AudioDevice::stop_music() {
    impl_->silent_music.clear();
    impl_->pending_music.clear();
    if (!impl_->open) return;
    if (impl_->channels[music_channel]->id != no_voice) impl_->release(music_channel);
    impl_->retire_music(impl_->channels[music_channel]->clip);
    impl_->channels[music_channel]->clip.clear();
}

std::string AudioDevice::music() const {
    if (!impl_->open) return impl_->silent_music;
    if (!impl_->pending_music.empty()) return impl_->pending_music;
    const Channel& ch = *impl_->channels[music_channel];
    return ch.id != no_voice ? ch.clip : std::string();
}

void AudioDevice::set_master_volume(float volume) {
    impl_->master = clamp_volume(volume);
    if (impl_->open) Mix_MasterVolume(mix_volume(volume));
}

float AudioDevice::master_volume() const {
    // As the mixer holds it: steps of 1/128.
    if (impl_->open) return static_cast<float>(Mix_MasterVolume(-1)) / MIX_MAX_VOLUME;
    return impl_->master;
}

void AudioDevice::pause_all() {
    impl_->paused = true;
    if (impl_->open) Mix_Pause(-1);
}

void AudioDevice::resume_all() {
    impl_->paused = false;
    if (impl_->open) Mix_Resume(-1);
}

}  // namespace nq
