#pragma once
// The graphics quality chooser of the settings panel: three buttons for quality levels 0, 1 and
// 2, a mark on the chosen one, the choice saved as "QualitySet" (level 1 until one is made). Beside
// it, the button that brings the first-use controls cards back.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace nq {

class SettingPanel final : public Behaviour {
public:
    ObjectHandle btn1;   // mark of quality level 0
    ObjectHandle btn2;   // mark of quality level 1
    ObjectHandle btn3;   // mark of quality level 2
    ObjectHandle controlsMark;   // on the controls-cards button while every card is still to come

    void setQuality(int val);
    // Forgets which controls cards were shown: each comes up again at its way's next use in play.
    void ShowControlsCards();

private:
    void on_setup() override;
    void ShowMark(int val);
    void ShowControlsMark();
};

}  // namespace nq
