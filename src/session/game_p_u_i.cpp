/*
 * Takes the player from the goal panel through the cockpit buttons to a plane, and stops and
 * restarts the game around the pause panel. PressOk copies the stored level and mode into i_level
 * and i_mode, and pressStart picks the plane and level objects from them, so OK has to come first.
 * Each start-up button disables itself, and the first two enable the one after them, which keeps
 * their order. Pausing sets volume and game time to zero; resume, retry, menu and scene teardown
 * undo both through lift_pause.
 */
#include "session/game_p_u_i.h"

#include "session/sound_switch.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "session/game_manager.h"
#include "session/saved_state.h"
#include "session/scene_lists.h"

namespace nq {

using session::set_interactable;
using session::show_entry;

void GamePUI::on_setup() {
    // The door button is not touched here, so it stays as the scene set it and the sequence begins
    // there.
    PausePannel->hide();
    InstructionPanel->show();
    set_interactable(PressureBtn, false);
    set_interactable(StartButton, false);
    PressureButtonAnination->hide();
    StartButtonAnimation->hide();
}

void GamePUI::PressOk() {
    const PrefStore& store = engine().prefs();
    i_level = saved::read(store, saved::SelectLevel);
    i_mode = saved::read(store, saved::SelectMode);
    engine().log_line("Press ok");
    if (i_mode == 1) {
        GameManager* gm = GameManager::Instance.get();
        const std::optional<LevelKind> kind = gm ? gm->levelTable.kind(i_mode, i_level) : std::nullopt;
        // A kind is found only when gm is not null, so gm needs no second check before its sound
        // is used.
        if (kind == LevelKind::WalkAndCutScene)
            if (SoundSource* s = gm->welcomeSound.get()) s->play();
        InstructionPanel->hide();
        // A level the table does not hold opens the panel, as mode 2 does.
        if (!kind || uses_cockpit(*kind)) PlainInteriorPanel->show();
        return;
    }
    InstructionPanel->hide();
    PlainInteriorPanel->show();
}

void GamePUI::PauseGame() {
    // The one place the game pauses: keys, the gamepad and the button all come here.
    if (!PausePannel->shown()) engine().trace("pause", "");
    engine().set_master_volume(0.0f);
    paused_ = true;
    start(LoadAd());
    PausePannel->show();
}

void GamePUI::lift_pause() {
    paused_ = false;
    engine().set_master_volume(sound_switch_volume(engine().prefs()));  // the player's sound switch holds
    engine().set_time_scale(1.0f);
}

void GamePUI::on_destroy() {
    // Retry and menu have already cleared paused_, so this acts only when the scene goes while
    // still paused.
    if (paused_) lift_pause();
}

// Stops game time and nothing else; it waits for nothing, so the routine ends in the step that
// runs it.
Routine GamePUI::LoadAd() {
    engine().set_time_scale(0.0f);
    co_return;
}

void GamePUI::on_app_resume() {
    if (PausePannel.alive() && !PausePannel->shown_self()) PauseGame();
}

void GamePUI::on_app_away() {
    // Only a level being flown: not one already paused, held by an ad, or over.
    if (!PausePannel.alive() || PausePannel->shown_self() || GameManager::LevelCompleted) return;
    // Time already stands still for some other reason; pausing on top would let Resume set the
    // scale to 1 underneath it.
    if (engine().time_scale() <= 0.0f) return;
    PauseGame();
}

void GamePUI::ResumeGame() {
    if (PausePannel->shown()) engine().trace("resume", "");
    PausePannel->hide();
    lift_pause();
}

void GamePUI::PressRetryButton() {
    lift_pause();
    engine().load_scene(static_cast<int>(saved::SceneId::GamePlay));
}

void GamePUI::GotoMenu() {
    lift_pause();
    engine().load_scene(static_cast<int>(saved::SceneId::GameMenu));
}

void GamePUI::pressDoor() {
    if (SoundSource* s = doorAudio.get()) s->play();
    set_interactable(DoorBtn, false);
    set_interactable(PressureBtn, true);
    DoorButtonAnination->hide();
    PressureButtonAnination->show();
}

void GamePUI::pressPressure() {
    if (SoundSource* s = pressureAudio.get()) s->play();
    set_interactable(PressureBtn, false);
    set_interactable(StartButton, true);
    PressureButtonAnination->hide();
    StartButtonAnimation->show();
}

void GamePUI::pressStart() {
    set_interactable(StartButton, false);
    StartButtonAnimation->hide();
    PlainInteriorPanel->hide();
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    gm->interiorCamera->hide();

    // The same index is used for every per-plane list below, so the flying plane, its camera and
    // the taxiing one match.
    const int plane = gm->plane_slot(saved::read(engine().prefs(), saved::SelectIem));
    auto fly = [&] {
        show_entry(gm->AirPlaneFly, plane);
        session::enable_follow_camera(gm->AirPlaneCamera, plane);
    };
    // Mode 2 does not look at the level's kind: its level objects are shown by number, level 3
    // being entry 2.
    if (i_mode == 2) {
        fly();
        show_entry(gm->mode2Level, i_level - 1);
        show_entry(gm->AirPlaneCameraParent, plane);
        return;
    }
    const std::optional<LevelKind> kind = gm->levelTable.kind(i_mode, i_level);
    if (!kind) return;
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a kind is added.
    switch (*kind) {
    case LevelKind::WalkAndCutScene:
        PlaneVehicleBack->hide();
        show_entry(gm->AirplaneDrive, plane);
        show_entry(gm->AirplaneDriveCameraParent, plane);
        DrivePlaneCanvas->show();
        levek1CheckPoint->show();
        break;
    case LevelKind::Landing:
        fly();
        show_entry(gm->AirPlaneCameraParent, plane);
        break;
    case LevelKind::Parking: gm->ShowAirplaneDrive(); break;
    case LevelKind::Flight:
    case LevelKind::HangarParking:
    case LevelKind::Refuelling:
    case LevelKind::Cargo: break;  // the plane is already in play, or the level has no start-up
    }
}

}  // namespace nq
