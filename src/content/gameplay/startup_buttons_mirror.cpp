/*
 * Makes a second set of three buttons follow GamePUI's set. The source buttons hold the only real
 * state: sync() copies it over on enable and on each frame, and press() goes through the source
 * button, then syncs.
 */
#include "content/gameplay/startup_buttons_mirror.h"

#include "platform/core/scene_object.h"
#include "session/game_p_u_i.h"

#include <array>

namespace nq {

namespace {

// Same order as source_hints(), own.buttons and own.hints; press() uses the index too, with 2 as
// the start button.
std::array<Button*, 3> source_buttons(const GamePUI& p) {
    return {p.DoorBtn.get(), p.PressureBtn.get(), p.StartButton.get()};
}

std::array<SceneObject*, 3> source_hints(const GamePUI& p) {
    return {p.DoorButtonAnination.get(), p.PressureButtonAnination.get(), p.StartButtonAnimation.get()};
}

}  // namespace

void StartupButtonsMirror::press(int which) {
    GamePUI* p = pui.get();
    if (!p || which < 0 || which > 2) return;
    Button* source = source_buttons(*p)[static_cast<std::size_t>(which)];
    if (!source || !source->interactable) return;  // the chain's order holds here too
    source->press();
    // Shows the result of the press now instead of at the next frame.
    sync();
    if (which == 2) own.panel->hide();
}

void StartupButtonsMirror::sync() {
    GamePUI* p = pui.get();
    if (!p) return;
    const auto buttons = source_buttons(*p);
    const auto hints = source_hints(*p);
    for (std::size_t i = 0; i < 3; ++i) {
        // A source button that is gone leaves this one not pressable.
        if (Button* mine = own.buttons[i].get()) mine->interactable = buttons[i] && buttons[i]->interactable;
        if (SceneObject* hint = own.hints[i].get()) hint->set_shown(hints[i] && hints[i]->shown_self());
    }
}

}  // namespace nq
