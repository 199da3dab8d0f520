#pragma once
// The mode panel: stores the chosen mode (1 or 2) and moves on to the next panel (the weather
// type panel in the menu scene), refreshing the level buttons for that mode.
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/core/handle.h"

namespace nq {

class ModeHandeling final : public Behaviour {
public:
    ObjectHandle LevelSelectPannel;  // opened after a mode is chosen
    ObjectHandle ModeSelectPannel;   // the mode panel
    Ref<SoundSource> clickSound;

    void ModeSelect(int i_mode);
};

}  // namespace nq
