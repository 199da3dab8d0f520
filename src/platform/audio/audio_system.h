#pragma once
// Plays what the scene's sound sources ask for on an audio backend (the SDL2_mixer device, or
// NullAudio in tests): starts and stops voices as sources are played and stopped, follows their
// volume and pitch, and applies the engine's master volume (and its effects volume to every voice but the music). Hidden or destroyed sources fall
// silent. While the application is in the background everything is paused.
#include "platform/core/audio_backend.h"
#include "platform/core/components.h"
#include "platform/core/engine.h"

#include <unordered_map>

namespace nq {

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(AudioBackend& backend) : backend_(backend) {}

    void on_late_frame(Engine& engine) override;
    void on_object_destroyed(SceneObject& obj) override;
    // The application went to the background or came back.
    void set_background(bool background);

private:
    struct Track {
        ObjectHandle object;
        int plays_seen = 0;
        int stops_seen = 0;
        Voice voice;
        bool was_shown = false;
    };
    AudioBackend& backend_;
    std::unordered_map<const SoundSource*, Track> tracks_;
    bool background_ = false;
};

}  // namespace nq
