#pragma once
// The desktop player's sound-effects volume, on a card of its own opened from the settings panel:
// it scales every sound of the game (engine, clicks, jingles, typing) but not the music, which
// keeps the settings' own music volume. Kept in the store and handed to the engine at once.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"

namespace nq {

class SoundSettings final : public Behaviour {
public:
    ObjectHandle SoundPanel;     // the card's backdrop, hidden until opened
    Ref<Slider> effectsSlider;   // 0..1
    Ref<TextLabel> effectsText;  // "100%"

    void ShowSoundSettings();
    void HideSoundSettings();
    // The slider moved: kept at once, and every sound playing follows it.
    void ChangeEffectsVolume(float value);

private:
    void on_setup() override;
    void ShowValues();
};

}  // namespace nq
