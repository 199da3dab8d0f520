#pragma once
// The background music: one manager for the whole run, on an object that survives scene loads.
// Each scene brings a copy with its own track (the menu's, the flight's); the copy hands its track
// to the live manager, which plays it on at the player's volume, and removes itself. The volume is
// a saved setting ("Volume"), 0.2 on a first run.
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/core/handle.h"

#include <string>

namespace nq {

class SoundsManager final : public Behaviour {
public:
    static constexpr float first_volume = 0.2f;  // the music volume of a first run

    static Ref<SoundsManager> Instance;  // the run's music manager

    // Plays the music at `vol` (held to 0..1 for the player's ears) and stores `vol` as given.
    void set_vol_bgMusic(float vol);
    // The music track: the object's sound source.
    SoundSource* music() const;
    // Plays the clip `clip` from now on; the one already playing plays on undisturbed.
    void PlayTrack(const std::string& clip);

private:
    void on_create() override;
    void on_setup() override;
    void ApplyVolume(float vol);
};

}  // namespace nq
