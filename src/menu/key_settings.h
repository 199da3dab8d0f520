#pragma once
// The keys card: every control of the keyboard with the key it is on. Choosing a control and
// pressing a key moves it there (a key another control holds swaps the two; the menus' own keys are
// refused, with a line saying so); RESET puts every control back on its first key. Kept in the
// store at once and handed to the input layer, so flying, driving and walking all follow it.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"
#include "session/key_bindings.h"

#include <array>
#include <cstdint>
#include <optional>

namespace nq {

class KeySettings final : public Behaviour {
public:
    ObjectHandle KeysPanel;                                      // the card's backdrop, hidden until opened
    std::array<Ref<TextLabel>, bound_controls.size()> keyTexts;  // each control's key button caption
    Ref<TextLabel> statusText;                                   // what the last press did

    void ShowKeySettings();
    void HideKeySettings();
    // The control's key button: the next key pressed is its new key.
    void ChooseControl(std::size_t index);
    void ResetKeys();
    // The key pressed while a control is chosen (the card's frame reads it from the keyboard).
    void PressKey(Key key);
    std::optional<std::size_t> chosen() const { return chosen_; }

private:
    void on_setup() override;
    void on_frame(float dt) override;
    void Keep();
    void ShowKeys();

    KeyBindings bindings_ = KeyBindings::defaults();
    std::optional<std::size_t> chosen_;
    std::uint64_t chosen_frame_ = 0;
};

}  // namespace nq
