#pragma once
// The background music: one manager for the whole run, on an object that survives scene loads,
// so the music plays on through the flight and the level end. Its volume is a saved setting
// ("Volume"), 0.2 on a first run. A copy brought by loading its scene again removes itself.
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/core/handle.h"

namespace nq {

class SoundsManager final : public Behaviour {
public:
    static constexpr float first_volume = 0.2f;   // the music volume of a first run

    static Ref<SoundsManager> Instance;   // the run's music manager

    // Plays the music at `vol` (held to 0..1 for the player's ears) and stores `vol` as given.
    void set_vol_bgMusic(float vol);
    // The music track: the object's sound source.
    SoundSource* music() const;

private:
    void on_create() override;
    void on_setup() override;
    void ApplyVolume(float vol);
};

}  // namespace nq
