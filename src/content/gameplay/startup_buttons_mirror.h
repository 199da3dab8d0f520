#pragma once
// A further set of start-up buttons (the level-1 cockpit, the parking levels' plane panel) that
// follows GamePUI's own set: the same button is pressable and the same hint is shown, a press
// goes through GamePUI's button, and the start press closes this set's panel.
#include "content/gameplay/gameplay_scene.h"
#include "platform/core/behaviour.h"

namespace nq {

class GamePUI;

class StartupButtonsMirror final : public Behaviour {
public:
    Ref<GamePUI> pui;
    StartupButtons own;  // door, pressure, start

    // A press of one of this set's buttons (0 door, 1 pressure, 2 start).
    void press(int which);

private:
    void on_enable() override { sync(); }
    void on_frame(float) override { sync(); }
    void sync();
};

}  // namespace nq
