#pragma once
// The in-flight interface: the goal panel's OK, the pause panel (resume, retry, menu) and the
// cockpit start-up buttons, door, then pressure, then start, that hand the player the plane.
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"

namespace nq {

class GamePUI final : public Behaviour {
public:
    ObjectHandle InstructionPanel;  // the goal panel with the typed text and the OK button
    ObjectHandle PausePannel;
    ObjectHandle PlainInteriorPanel;  // the cockpit panel with the three start-up buttons
    Ref<Button> DoorBtn, PressureBtn, StartButton;
    ObjectHandle DoorButtonAnination, PressureButtonAnination, StartButtonAnimation;  // pointing hints
    Ref<SoundSource> doorAudio, pressureAudio;
    ObjectHandle PlaneVehicleBack;  // mode 1, level 1: hidden when the taxiable plane is handed over
    ObjectHandle DrivePlaneCanvas;  // mode 1, level 1: taxi controls
    ObjectHandle levek1CheckPoint;  // mode 1, level 1: the taxi checkpoint

    GamePUI() = default;
    GamePUI(const GamePUI&) = delete;

    void PressOk();
    void PauseGame();
    void ResumeGame();
    void PressRetryButton();
    void GotoMenu();
    void pressDoor();
    void pressPressure();
    void pressStart();

private:
    void on_setup() override;
    // A level resumed after the game was killed is handed back paused.
    void on_app_resume() override;
    // The flight scene goes (the level ended on the frame the player paused): its pause goes with
    // it, since the scene that follows has no panel to lift it and waits on game time.
    void on_destroy() override;
    void lift_pause();
    // A player who left the window or unplugged the gamepad comes back to the pause panel.
    void on_app_away() override;
    Routine LoadAd();

    bool paused_ = false;  // this panel stopped the clock and muted the sound

    int i_level = 0;  // recorded by PressOk; 0 until the goal is confirmed
    int i_mode = 0;
};

}  // namespace nq
