/*
 * Carries the effects volume between the store, the engine, the slider and the percentage text.
 * Set-up loads the stored value into the engine and slider; a slider move is rounded, saved and
 * applied.
 */
#include "menu/sound_settings.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "session/saved_state.h"
#include "session/sound_switch.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace nq {

void SoundSettings::on_setup() {
    const float v = stored_effects_volume(engine().prefs());
    engine().set_effects_volume(v);
    if (Slider* s = effectsSlider.get()) s->set_value(v);
    ShowValues();
}

void SoundSettings::ShowSoundSettings() {
    if (SoundPanel.alive()) SoundPanel->show();
    ShowValues();
}

void SoundSettings::HideSoundSettings() {
    if (SoundPanel.alive()) SoundPanel->hide();
}

// For example, 0.43 * 20 = 8.6 rounds to 9 and gives 0.45. A value that is not finite becomes full
// volume. Moves within the same step leave the store alone.
void SoundSettings::ChangeEffectsVolume(float value) {
    // In steps of 5 %, as the other sliders of the settings move under the keys.
    const float v = std::isfinite(value) ? std::clamp(std::round(value * 20.0f) / 20.0f, 0.0f, 1.0f) : 1.0f;
    if (v != saved::read(engine().prefs(), saved::EffectsVolume))
        saved::write(engine().prefs(), saved::EffectsVolume, v);
    engine().set_effects_volume(v);
    ShowValues();
}

// Reads the store, not the slider, so a new value must be written before this is called.
void SoundSettings::ShowValues() {
    if (TextLabel* t = effectsText.get())
        t->text = std::to_string(static_cast<int>(std::lround(stored_effects_volume(engine().prefs()) * 100.0f))) + "%";
}

}  // namespace nq
