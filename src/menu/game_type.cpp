/*
 * Moves between the weather, level and mode panels with a click sound, and stores the chosen type.
 */
#include "menu/game_type.h"

#include "platform/core/engine.h"
#include "session/saved_state.h"

namespace nq {

void GameType::selectType(int val) {
    ClickSoundPlay();
    // Each handle is checked by itself, so a missing panel does not keep the choice from being
    // stored.
    if (levelSelectiom.alive()) levelSelectiom->show();
    if (gametyep.alive()) gametyep->hide();
    saved::write(engine().prefs(), saved::GameType, val);
}

void GameType::backFronmType() {
    ClickSoundPlay();
    if (modeSelectioon.alive()) modeSelectioon->show();
    if (gametyep.alive()) gametyep->hide();
}

void GameType::ClickSoundPlay() {
    if (SoundSource* sound = click.get()) sound->play();
}

}  // namespace nq
