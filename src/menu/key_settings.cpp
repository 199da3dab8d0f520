/*
 * Turns a chosen control and the next key press into a new binding. ChooseControl marks the
 * control, on_frame waits for a key from a later frame, and PressKey tries to bind it. Keep then
 * stores the bindings, hands them to the input layer and redraws the captions; a refused key skips
 * it.
 */
#include "menu/key_settings.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

#include <string>

namespace nq {

void KeySettings::on_setup() {
    bindings_ = stored_bindings(engine().prefs());
    ShowKeys();
}

void KeySettings::ShowKeySettings() {
    bindings_ = stored_bindings(engine().prefs());
    chosen_.reset();
    if (TextLabel* t = statusText.get()) t->text = "Choose a control, then press its new key";
    if (KeysPanel.alive()) KeysPanel->show();
    ShowKeys();
}

void KeySettings::HideKeySettings() {
    // on_frame tests the choice, not whether the card is open, so a choice left standing could
    // take a key pressed after closing.
    chosen_.reset();
    if (KeysPanel.alive()) KeysPanel->hide();
    ShowKeys();
}

void KeySettings::ChooseControl(std::size_t index) {
    if (index >= bound_controls.size()) return;
    chosen_ = index;
    chosen_frame_ = engine().frame_count();  // the press that chose it (Enter, a tap) is not the new key
    ShowKeys();
    if (TextLabel* t = statusText.get()) t->text = "Press a key for " + std::string(bound_controls[index].caption);
}

void KeySettings::ResetKeys() {
    chosen_.reset();
    bindings_ = KeyBindings::defaults();
    Keep();
    if (TextLabel* t = statusText.get()) t->text = "Every control is back on its first key";
}

void KeySettings::PressKey(Key key) {
    if (!chosen_) return;
    const std::size_t index = *chosen_;
    // Cleared before the key is tried, so a refused key ends the choice too and the control must
    // be chosen again.
    chosen_.reset();
    const KeyBindings::Moved moved = bindings_.bind(index, key);
    TextLabel* status = statusText.get();
    if (!moved.done) {
        if (status) status->text = key_label(key) + " is kept for the menus: choose another key";
        ShowKeys();
        return;
    }
    Keep();
    if (!status) return;
    status->text = std::string(bound_controls[index].caption) + " on " + key_label(key);
    // bindings_ already holds the swap here, so this names the key the other control ended up on.
    if (moved.swapped_with)
        status->text += ", " + std::string(bound_controls[*moved.swapped_with].caption) + " on " +
            key_label(bindings_.keys[*moved.swapped_with]);
}

void KeySettings::on_frame(float) {
    if (!chosen_ || engine().frame_count() == chosen_frame_) return;
    for (const KeyEvent& k : engine().input().key_events())
        if (k.down) {
            PressKey(k.key);
            return;
        }
}

void KeySettings::Keep() {
    store_bindings(engine().prefs(), bindings_);
    engine().input().set_key_map(bindings_.key_map());
    ShowKeys();
}

void KeySettings::ShowKeys() {
    // An empty chosen_ equals no index, so with nothing chosen each caption shows its key.
    for (std::size_t i = 0; i < keyTexts.size(); ++i)
        if (TextLabel* t = keyTexts[i].get()) t->text = chosen_ == i ? "..." : key_label(bindings_.keys[i]);
}

}  // namespace nq
