/*
 * Saves the picked mode before touching the panels, so SetLevelButton runs with the choice already
 * stored; a panel, level list or sound that is absent is skipped.
 */
#include "menu/mode_handeling.h"

#include "menu/level_selection.h"
#include "platform/core/engine.h"
#include "session/saved_state.h"

namespace nq {

void ModeHandeling::ModeSelect(int i_mode) {
    saved::write(engine().prefs(), saved::SelectMode, i_mode);
    if (ModeSelectPannel.alive()) ModeSelectPannel->hide();
    if (LevelSelectPannel.alive()) LevelSelectPannel->show();
    if (LevelSelection* levels = LevelSelection::Instance.get()) levels->SetLevelButton();
    if (SoundSource* sound = clickSound.get()) sound->play();
}

}  // namespace nq
