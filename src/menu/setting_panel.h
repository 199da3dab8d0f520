#pragma once
// The graphics quality chooser of the settings panel: three buttons for quality levels 0, 1 and
// 2, a mark on the chosen one, the choice saved as "QualitySet" (level 1 until one is made); under
// them the switch that lets the picture ease off within that level while frames run long (saved as
// "AdaptiveQuality", on until switched off). Beside it, the button that brings the first-use
// controls cards back.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"

namespace nq {

class SettingPanel final : public Behaviour {
public:
    ObjectHandle btn1;            // mark of quality level 0
    ObjectHandle btn2;            // mark of quality level 1
    ObjectHandle btn3;            // mark of quality level 2
    ObjectHandle controlsMark;    // on the controls-cards button while every card is still to come
    ObjectHandle adaptiveMark;    // on the adaptive-quality switch while it is on
    Ref<TextLabel> adaptiveText;  // the switch's caption: "ON" or "OFF"

    void setQuality(int val);
    // Turns the easing off of the picture on or off, for now and for the next launches; the three
    // quality levels keep their meaning either way.
    void switchAdaptiveQuality();
    // Forgets which controls cards were shown: each comes up again at its way's next use in play.
    void ShowControlsCards();

private:
    void on_setup() override;
    void ShowMark(int val);
    void ShowControlsMark();
    void ShowAdaptive(bool on);
};

}  // namespace nq
