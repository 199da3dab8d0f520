#pragma once
// The flying settings a desktop player looks for, on a card of their own opened from the settings
// panel: the nose's up and down inverted (keys and stick), and how far a full push moves the
// controls. Kept in the store; a plane reads them when it is built.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"

namespace nq {

class FlyingSettings final : public Behaviour {
public:
    ObjectHandle FlyingPanel;        // the card's backdrop, hidden until opened
    Ref<TextLabel> invertText;       // "ON" or "OFF"
    Ref<Slider> sensitivitySlider;   // 0.25..1.5
    Ref<TextLabel> sensitivityText;  // "100%"

    void ShowFlyingSettings();
    void HideFlyingSettings();
    void switchInvertPitch();
    // The slider moved: kept at once.
    void ChangeSensitivity(float value);

private:
    void on_setup() override;
    void ShowValues();
};

// The stored sensitivity held to its range (a stray value reads as 1).
float stored_sensitivity(float value);

}  // namespace nq
