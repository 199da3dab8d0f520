#pragma once
// The menu scene's controller: the loading sequence behind the loading screen (an interstitial
// from the second visit of a run on, the banner after 2 s, the menu 3 s later), the switches
// between the menu's panels and cameras, the sound switch, the music slider, the exit
// confirmation and the link buttons.
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"

namespace nq {

class MainMenuManager final : public Behaviour {
public:
    static constexpr double slider_delay = 1.0;  // game seconds from set-up to the slider showing "Volume"
    static constexpr double banner_delay = 2.0;  // game seconds of loading before the banner
    static constexpr double menu_delay = 3.0;    // game seconds from the banner to the menu

    ObjectHandle Enviroment, Enviroment02;  // the menu's two scenery objects
    ObjectHandle SoundOn;                   // toggle face while sound is on; pressing it mutes
    ObjectHandle SoundOff;                  // toggle face while sound is off; pressing it unmutes
    ObjectHandle LoadingPannel;
    ObjectHandle MainMenuPannel;
    ObjectHandle ExitPannel;
    ObjectHandle LevelSelectionPanel;
    ObjectHandle PlaneSelectionPanel;
    ObjectHandle ModeSelectionPannel;
    ObjectHandle DailyRewardPanel, DailyRewardPanel02;
    ObjectHandle SettingPanel;
    ObjectHandle mainmenuCamera;
    ObjectHandle planeSelectionCamera;  // the hangar's view, also behind the mode, type and level panels
    Ref<SoundSource> click;
    Ref<Slider> SoundSlider;  // music volume, 0..1

    // Process-wide: false at launch, they survive scene loads.
    static bool isMusicPlay;     // the first menu of the run has switched sound on
    static bool isShowAdOnMain;  // the first loading sequence has run: later ones begin with an interstitial
    // Back to a fresh launch, for tests that run many launches in one process.
    static void reset_for_new_run();

    void PressPlayButton();
    void GoToPlanePannel();
    void BackFromPlanePannel();
    void ModeSeleted(int modeSelected);
    void ModeSelecrionExit();
    void PressExitButton();
    void PressYesButton();
    void PressNoButton();
    void PressSoundOn();
    void PressSoundOff();
    void ShowDailyReweard();
    void ShowSettingPannel();
    void HideSettingPannel();
    void ShowSliderData();
    void ChangeSetting();
    void GotoPrivacyPolicy();
    void GotoRateUs();
    void GotoMoreGames();
    void ClickSoundPlay();

private:
    void on_create() override;
    void on_setup() override;
    Routine ShowMainMenu();
    void ShowSoundFace(bool on);
};

}  // namespace nq
