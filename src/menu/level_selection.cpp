#include "menu/level_selection.h"

#include "ads/ads_manager.h"
#include "session/sound_switch.h"
#include "platform/core/engine.h"
#include "session/level_stars.h"
#include "session/saved_state.h"

#include <algorithm>

namespace nq {

Ref<LevelSelection> LevelSelection::Instance;

void LevelSelection::on_setup() {
    sm = 0;
    SetLevelButton();
    // The main menu refreshes the panel through this when a mode is chosen.
    Instance = this;
}

void LevelSelection::Open(std::size_t index) {
    // The two lists may differ in length or hold dead handles, so each face is checked separately.
    if (index < LevelLockBtns.size() && LevelLockBtns[index].alive()) LevelLockBtns[index]->hide();
    if (index < LevelBtns.size() && LevelBtns[index].alive()) LevelBtns[index]->show();
}

void LevelSelection::SetLevelButton() {
    for (std::size_t i = 0; i < LevelBtns.size(); ++i) {
        if (i < LevelLockBtns.size() && LevelLockBtns[i].alive()) LevelLockBtns[i]->show();
        if (LevelBtns[i].alive()) LevelBtns[i]->hide();
    }
    const PrefStore& store = engine().prefs();
    sm = saved::read(store, saved::SelectMode);
    for (std::size_t i = 0; i < BestStars.size(); ++i) {
        const int level = static_cast<int>(i) / saved::max_stars + 1;
        const int k = static_cast<int>(i) % saved::max_stars;
        if (BestStars[i].alive()) BestStars[i]->set_shown(k < stars::best(store, sm, level));
    }
    if (sm != 1 && sm != 2) return;
    // The panel has a button for each level of the mode with the most; the other mode's extra
    // ones are not there at all.
    const int count = std::min(saved::levels_in(sm), static_cast<int>(LevelBtns.size()));
    for (std::size_t i = static_cast<std::size_t>(std::max(count, 0)); i < LevelLockBtns.size(); ++i)
        if (LevelLockBtns[i].alive()) LevelLockBtns[i]->hide();
    if (count <= 0) return;
    Open(0);
    hl = saved::read(store, sm == 1 ? saved::HighestLevelM1 : saved::HighestLevelM2);
    // A stored value past the last button opens every button and stops there.
    const int last = std::min(hl, count - 1);
    for (int j = 1; j <= last; ++j) Open(static_cast<std::size_t>(j));
}

void LevelSelection::SelectLevel(int level_no) {
    PlayClickSound();
    // Stored before the scene changes, since the level end reads it back to unlock and to find the
    // next level.
    saved::write(engine().prefs(), saved::SelectLevel, level_no);
    if (LoadingPannel.alive()) LoadingPannel->show();
    start(LoadNextScene());
}

Routine LevelSelection::LoadNextScene() {
    Engine& e = engine();
    // Silent from here until just before the load, so the interstitial does not play over the
    // menu's sound.
    e.set_master_volume(0.0f);
    co_await wait_game(silence_before_ad);
    co_await show_interstitial_and_wait(e);
    co_await wait_game(load_after_ad);
    // The switch decides: a player who turned sound off does not get it back here.
    e.set_master_volume(sound_switch_volume(e.prefs()));
    e.load_scene(static_cast<int>(saved::SceneId::GamePlay));
}

void LevelSelection::BackFromLevelSelection() {
    PlayClickSound();
    if (LevelSelectionPanel.alive()) LevelSelectionPanel->hide();
    if (ModePannel.alive()) ModePannel->show();
}

void LevelSelection::PlayClickSound() {
    if (SoundSource* sound = ClickSound.get()) sound->play();
}

}  // namespace nq
