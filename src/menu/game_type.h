#pragma once
// The weather type panel: stores the weather of the coming flight ("GameType": 2 rain, 3 snow,
// any other value clear) and opens the level panel.
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/core/handle.h"

namespace nq {

class GameType final : public Behaviour {
public:
    static constexpr int clear = 1, rain = 2, snow = 3;  // the values the type buttons pass

    ObjectHandle gametyep;        // the weather type panel
    ObjectHandle levelSelectiom;  // the level panel
    ObjectHandle modeSelectioon;  // the mode panel
    Ref<SoundSource> click;

    void selectType(int val);
    void backFronmType();
    void ClickSoundPlay();
};

}  // namespace nq
