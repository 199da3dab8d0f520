/*
 * Each change goes to the store first, and ShowValues then reads the store back for the captions,
 * so the card holds no copy of its own. The sensitivity passes through stored_sensitivity both
 * before it is written and before it is shown.
 */
#include "menu/flying_settings.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "session/saved_state.h"

#include <cmath>
#include <string>

namespace nq {

// Out of range falls back to 1, not to the nearer end: 1.6 gives 1.0, not 1.5.
float stored_sensitivity(float value) { return std::isfinite(value) && value >= 0.25f && value <= 1.5f ? value : 1.0f; }

void FlyingSettings::on_setup() {
    if (Slider* s = sensitivitySlider.get())
        s->set_value(stored_sensitivity(saved::read(engine().prefs(), saved::ControlSensitivity)));
    ShowValues();
}

void FlyingSettings::ShowFlyingSettings() {
    if (FlyingPanel.alive()) FlyingPanel->show();
    ShowValues();
}

void FlyingSettings::HideFlyingSettings() {
    if (FlyingPanel.alive()) FlyingPanel->hide();
}

void FlyingSettings::switchInvertPitch() {
    // A stored value other than 1 counts as off, so switching from it writes 1.
    const bool on = saved::read(engine().prefs(), saved::InvertPitch) != 1;
    saved::write(engine().prefs(), saved::InvertPitch, on ? 1 : 0);
    ShowValues();
}

void FlyingSettings::ChangeSensitivity(float value) {
    // In steps of 5 %: the keys move the slider a tenth of its range, a drag anywhere.
    const float v = stored_sensitivity(std::round(value * 20.0f) / 20.0f);
    // Moves within one step write nothing: 0.52 * 20 = 10.4 rounds to 10, giving 0.5, and a store
    // already at 0.5 is left alone.
    if (v != saved::read(engine().prefs(), saved::ControlSensitivity))
        saved::write(engine().prefs(), saved::ControlSensitivity, v);
    ShowValues();
}

void FlyingSettings::ShowValues() {
    if (TextLabel* t = invertText.get())
        t->text = saved::read(engine().prefs(), saved::InvertPitch) == 1 ? "ON" : "OFF";
    if (TextLabel* t = sensitivityText.get()) {
        const float v = stored_sensitivity(saved::read(engine().prefs(), saved::ControlSensitivity));
        t->text = std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%";
    }
}

}  // namespace nq
