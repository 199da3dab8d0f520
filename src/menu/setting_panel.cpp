/*
 * Keeps the graphics settings in step between the platform, the store and the marks on the panel.
 * Set-up carries the stored values to the platform; each later press changes the platform, saves
 * the value and redraws its mark. The controls-cards mark is worked out from the store each time
 * it is drawn.
 */
#include "menu/setting_panel.h"

#include "platform/core/app_services.h"
#include "platform/core/engine.h"
#include "session/saved_state.h"

namespace nq {

void SettingPanel::on_setup() {
    const int level = saved::read(engine().prefs(), saved::QualitySet);
    engine().app().set_quality_level(level);  // the platform holds a stray value to its range
    ShowMark(level);
    const bool adaptive = saved::read(engine().prefs(), saved::AdaptiveQuality) != 0;
    engine().app().set_adaptive_quality(adaptive);
    ShowAdaptive(adaptive);
    ShowControlsMark();
}

// Flips the platform's current state, not the stored one; the two agree because set-up has already
// copied the stored value over.
void SettingPanel::switchAdaptiveQuality() {
    const bool on = !engine().app().adaptive_quality();
    engine().app().set_adaptive_quality(on);
    saved::write(engine().prefs(), saved::AdaptiveQuality, on ? 1 : 0);
    ShowAdaptive(on);
}

void SettingPanel::ShowAdaptive(bool on) {
    if (adaptiveMark.alive()) adaptiveMark->set_shown(on);
    if (adaptiveText) adaptiveText->text = on ? "ON" : "OFF";
}

void SettingPanel::setQuality(int val) {
    engine().app().set_quality_level(val);
    saved::write(engine().prefs(), saved::QualitySet, val);
    ShowMark(val);
}

// Only 0, 1 and 2 have a mark; any other value shows none.
void SettingPanel::ShowMark(int val) {
    // The position in this array is the quality level, so level 0 marks btn1 and level 2 marks
    // btn3.
    const ObjectHandle* marks[] = {&btn1, &btn2, &btn3};
    for (const ObjectHandle* mark : marks)
        if (mark->alive()) (*mark)->hide();
    if (val >= 0 && val <= 2 && marks[val]->alive()) (*marks[val])->show();
}

void SettingPanel::ShowControlsCards() {
    saved::forget_controls_cards(engine().prefs());
    ShowControlsMark();
}

// One card that is no longer due is enough to clear the mark: with keyboard and gamepad due but
// touch not, all_due ends up false.
void SettingPanel::ShowControlsMark() {
    const PrefStore& store = engine().prefs();
    bool all_due = true;
    for (saved::ControlScheme s :
         {saved::ControlScheme::Keyboard, saved::ControlScheme::Touch, saved::ControlScheme::Gamepad})
        all_due = all_due && saved::controls_card_due(store, s);
    if (controlsMark.alive()) controlsMark->set_shown(all_due);
}

}  // namespace nq
