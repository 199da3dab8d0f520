/*
 * Runs the menu scene from the loading screen to the player's button presses. Set-up mutes the
 * sound, puts up the loading screen and starts the ShowMainMenu routine, which waits, reveals the
 * menu and only then sets the volume from the saved sound switch. From there the button handlers
 * move between panels and cameras by showing one object and hiding another. Two static flags
 * outlive the scene, so the first set-up of a run behaves differently from later ones. Settings go
 * through the preference store, which the level panel reads as well.
 */
#include "menu/main_menu_manager.h"

#include "ads/ads_manager.h"
#include "menu/level_selection.h"
#include "session/sound_switch.h"
#include "menu/sounds_manager.h"
#include "menu/url_manager.h"
#include "platform/core/app_services.h"
#include "platform/core/engine.h"
#include "session/saved_state.h"

namespace nq {

bool MainMenuManager::isMusicPlay = false;
bool MainMenuManager::isShowAdOnMain = false;

void MainMenuManager::reset_for_new_run() {
    isMusicPlay = false;
    isShowAdOnMain = false;
}

namespace {

// A handle that is not alive is skipped, here and in hide, so the handlers can switch panels
// without checking each object first.
void show(const ObjectHandle& h) {
    if (h.alive()) h->show();
}

void hide(const ObjectHandle& h) {
    if (h.alive()) h->hide();
}

}  // namespace

void MainMenuManager::on_create() {
    engine().app().set_sleep_timeout(AppServices::never_sleep);
    show(Enviroment);
    show(Enviroment02);
}

void MainMenuManager::on_setup() {
    defer("ShowSliderData", slider_delay, &MainMenuManager::ShowSliderData);
    // The waits of ShowMainMenu and the slider's delay count game seconds, so the scale goes back
    // to normal for them.
    engine().set_time_scale(1.0f);
    hide(MainMenuPannel);
    hide(LevelSelectionPanel);
    hide(LoadingPannel);
    hide(planeSelectionCamera);
    hide(mainmenuCamera);
    // Silent until ShowMainMenu sets the volume again at its end; the scene makes no sound behind
    // the loading screen.
    engine().set_master_volume(0.0f);
    show(LoadingPannel);
    start(ShowMainMenu());

    PrefStore& store = engine().prefs();
    // Only the first set-up of a run overwrites the stored switch. On a later visit the player's
    // choice stands: a stored 0 brings up the off face.
    if (isMusicPlay) {
        ShowSoundFace(saved::read(store, saved::Sound) != 0);
    } else {
        isMusicPlay = true;  // every launch starts with sound on
        saved::write(store, saved::Sound, 1);
        ShowSoundFace(true);
    }
}

// Without an interstitial the menu appears 2 + 3 = 5 game seconds after the routine starts; with
// one, those 5 seconds begin when the wait for it ends.
Routine MainMenuManager::ShowMainMenu() {
    if (isShowAdOnMain) {
        co_await show_interstitial_and_wait(engine());
    } else {
        isShowAdOnMain = true;
    }
    co_await wait_game(banner_delay);
    // Read after the wait, so a status stored during those two seconds still counts. Any value but
    // 0 skips the banner, while the rest of the sequence keeps its timing.
    if (saved::read(engine().prefs(), saved::AdsStatus) == 0) AdsManager::Instance(engine()).ShowBanner(0);
    co_await wait_game(menu_delay);
    show(MainMenuPannel);
    hide(LoadingPannel);
    // The switch decides: a player who turned sound off does not get it back here.
    engine().set_master_volume(sound_switch_volume(engine().prefs()));
    hide(planeSelectionCamera);
    show(mainmenuCamera);
    engine().trace("menu", "main menu shown");  // start-up timing reads this line
}

// Changes only the two toggle faces; the volume and the stored switch are left to the caller.
void MainMenuManager::ShowSoundFace(bool on) {
    if (on) {
        hide(SoundOff);
        show(SoundOn);
    } else {
        show(SoundOff);
        hide(SoundOn);
    }
}

void MainMenuManager::PressPlayButton() {
    ClickSoundPlay();
    hide(MainMenuPannel);
    show(PlaneSelectionPanel);
    show(planeSelectionCamera);
    hide(mainmenuCamera);
}

// Opens the hangar panel as PressPlayButton does, but leaves both cameras as they are.
void MainMenuManager::GoToPlanePannel() {
    ClickSoundPlay();
    hide(MainMenuPannel);
    show(PlaneSelectionPanel);
}

void MainMenuManager::BackFromPlanePannel() {
    ClickSoundPlay();
    show(MainMenuPannel);
    hide(PlaneSelectionPanel);
    hide(planeSelectionCamera);
    show(mainmenuCamera);
    engine().trace("menu", "main menu shown");  // start-up timing reads this line
}

// The mode has to be stored before SetLevelButton runs, because that method takes the mode from
// the store; the other way round, the buttons would show the levels of the previous mode.
void MainMenuManager::ModeSeleted(int modeSelected) {
    hide(ModeSelectionPannel);
    show(LevelSelectionPanel);
    saved::write(engine().prefs(), saved::SelectMode, modeSelected);
    if (LevelSelection* levels = LevelSelection::Instance.get()) levels->SetLevelButton();
}

void MainMenuManager::ModeSelecrionExit() {
    ClickSoundPlay();
    hide(ModeSelectionPannel);
    show(PlaneSelectionPanel);
    show(planeSelectionCamera);
    hide(mainmenuCamera);
}

void MainMenuManager::PressExitButton() {
    ClickSoundPlay();
    show(ExitPannel);
}

void MainMenuManager::PressYesButton() {
    ClickSoundPlay();
    engine().app().quit();
}

void MainMenuManager::PressNoButton() {
    ClickSoundPlay();
    hide(ExitPannel);
}

// Volume, face and store change together. The stored 0 is what the next set-up in this run reads
// to pick the face.
void MainMenuManager::PressSoundOn() {
    engine().set_master_volume(0.0f);
    ShowSoundFace(false);
    saved::write(engine().prefs(), saved::Sound, 0);
}

void MainMenuManager::PressSoundOff() {
    engine().set_master_volume(1.0f);
    ShowSoundFace(true);
    saved::write(engine().prefs(), saved::Sound, 1);
}

void MainMenuManager::ShowDailyReweard() {
    ClickSoundPlay();
    show(DailyRewardPanel);
    show(DailyRewardPanel02);
}

void MainMenuManager::ShowSettingPannel() {
    ClickSoundPlay();
    show(SettingPanel);
}

void MainMenuManager::HideSettingPannel() {
    ClickSoundPlay();
    hide(SettingPanel);
}

// Runs one game second after set-up, which gives SoundsManager::on_setup time to store its
// starting volume on a first run.
void MainMenuManager::ShowSliderData() {
    if (Slider* slider = SoundSlider.get()) slider->set_value(saved::read(engine().prefs(), saved::Volume));
}

// set_vol_bgMusic both applies and stores the value, so without a live music manager a slider move
// is not saved.
void MainMenuManager::ChangeSetting() {
    Slider* slider = SoundSlider.get();
    if (!slider) return;
    if (SoundsManager* music = SoundsManager::Instance.get()) music->set_vol_bgMusic(slider->value());
}

void MainMenuManager::GotoPrivacyPolicy() {
    ClickSoundPlay();
    if (URLManager* links = URLManager::Instance.get()) links->PrivacyPolicy();
}

void MainMenuManager::GotoRateUs() {
    ClickSoundPlay();
    if (URLManager* links = URLManager::Instance.get()) links->rateUS();
}

void MainMenuManager::GotoMoreGames() {
    ClickSoundPlay();
    if (URLManager* links = URLManager::Instance.get()) links->moreGames();
}

void MainMenuManager::ClickSoundPlay() {
    if (SoundSource* sound = click.get()) sound->play();
}

}  // namespace nq
