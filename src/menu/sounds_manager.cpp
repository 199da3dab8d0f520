/*
 * Keeps one music source playing across scene loads. The first manager registers itself in
 * on_create and stays; a later copy passes on its clip and destroys its object. Volume changes are
 * held to range for the source and saved separately.
 */
#include "menu/sounds_manager.h"

#include "platform/core/engine.h"
#include "session/saved_state.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace nq {

Ref<SoundsManager> SoundsManager::Instance;

SoundSource* SoundsManager::music() const { return object().get<SoundSource>(); }

void SoundsManager::on_create() {
    // A manager belonging to another engine does not count as live; the new one then takes over
    // Instance.
    if (SoundsManager* live = Instance.get(); live && live != this && &live->engine() == &engine()) {
        if (SoundSource* mine = music()) live->PlayTrack(mine->clip);
        object().destroy();  // the first one plays on
        return;
    }
    Instance = this;
    object().keep_across_loads();
}

void SoundsManager::on_setup() {
    PrefStore& store = engine().prefs();
    // The flag, not the volume, marks a first run, so a volume the player set to 0 is kept. It is
    // written last, after the starting volume is stored.
    if (saved::read(store, saved::FirstVolume) != 0.0f) {
        ApplyVolume(saved::read(store, saved::Volume));
    } else {
        saved::write(store, saved::Volume, first_volume);
        ApplyVolume(saved::read(store, saved::Volume));
        saved::write(store, saved::FirstVolume, 1.0f);
    }
    if (SoundSource* track = music(); track && !track->playing()) track->play();
}

void SoundsManager::PlayTrack(const std::string& clip) {
    SoundSource* track = music();
    if (!track || clip.empty() || track->clip == clip) return;
    track->clip = clip;
    track->play();
}

void SoundsManager::set_vol_bgMusic(float vol) {
    std::ostringstream line;
    line << "Volume : " << vol;
    engine().log_line(line.str());
    ApplyVolume(vol);
    saved::write(engine().prefs(), saved::Volume, vol);
}

// A vol of 1.4 plays at 1.0, and one that is not finite plays silent.
void SoundsManager::ApplyVolume(float vol) {
    SoundSource* track = music();
    if (!track) return;
    track->volume = std::isfinite(vol) ? std::clamp(vol, 0.0f, 1.0f) : 0.0f;
}

}  // namespace nq
