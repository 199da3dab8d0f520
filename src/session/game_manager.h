#pragma once
// The flight session's controller: reads the player's mode, level, plane and weather, lays the
// level out from the level table, runs the level clock and the typed goal text, and hands the
// player the planes and ground vehicles. One per load of "GamePlay"; the session flags outlive it.
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"
#include "session/level_outcome.h"
#include "session/level_table.h"

#include <string>
#include <vector>

namespace nq {

class GameManager final : public Behaviour {
public:
    // World
    ObjectHandle map01, map02;

    // Goal text
    Ref<TextLabel> t_instructionText;
    Ref<TextLabel> t_hintText;  // one plain line under the goal, once it has been typed
    ObjectHandle okBtn;         // hidden until the goal text has been typed
    Ref<SoundSource> typingSound;
    Ref<SoundSource> welcomeSound;  // played when the goal of mode 1, level 1 is confirmed

    // HUD
    Ref<TextLabel> t_timeText;  // the level clock, mm:ss
    Ref<TextLabel> LevelNoText;
    Ref<TextLabel> CoinText;   // the in-flight coin counter
    ObjectHandle FlagBar;      // holds the checkpoint counter "t_checkPoint"
    ObjectHandle AltitudeBar;  // holds the altitude readout "t_altitude"
    ObjectHandle AirplaneBar;  // the throttle scroll bar, 0..1
    ObjectHandle AirpalneJoyStick;
    ObjectHandle WalkJoystick;         // never shown by the session
    ObjectHandle AirPlaneDriveCanvas;  // taxi controls
    ObjectHandle VehicleCanvas;        // ground-vehicle controls; its canvas is enabled at a vehicle hand-over
    ObjectHandle AirplanePanel;        // shown 12 s into the parking levels

    // Robot
    ObjectHandle Robot, RobotCamera;
    std::vector<ObjectHandle> RobotControllerButton;

    // Cameras
    ObjectHandle interiorCamera;
    ObjectHandle level6Cam, level7Cam;
    ObjectHandle VehicleCam, level7VehicleCam;

    // Per plane, by plane index
    std::vector<ObjectHandle> AirPlaneFly;
    std::vector<ObjectHandle> AirPlaneCamera;  // each carries a follow camera the session enables
    std::vector<ObjectHandle> AirPlaneCameraParent;
    std::vector<ObjectHandle> AirplaneDrive;
    std::vector<ObjectHandle> AirplaneDriveCamera;
    std::vector<ObjectHandle> AirplaneDriveCameraParent;
    std::vector<ObjectHandle> AirPlaneLandCutScene;
    std::vector<ObjectHandle> LevelVehicleStand;
    std::vector<ObjectHandle> Level1StaticPlane;

    // Per level, entry n - 1 for level n
    std::vector<ObjectHandle> mode1Level, mode2Level;
    std::vector<ObjectHandle> mode2AirPlanePosition, mode2CameraPosition;

    // Pose slots: flight 0..3, ground 0..2
    std::vector<ObjectHandle> mode1AirPlanePosition, mode1CameraPosition;
    std::vector<ObjectHandle> AirplaneDrivePosition, AirplaneDriveCameraPosition;

    // Weather
    std::vector<ObjectHandle> rain_particles, snow_particles;

    // Level objects
    ObjectHandle level5TruckBack, level5LargePlane, level5SmallAirPlane;
    ObjectHandle Level6Tanker, Level7PickUp;

    // Level-1 cut scene
    ObjectHandle Level1Cam1Anim, Level1Cam2Anim, Level1VFrwdAnim, Level1VbackAnim, Level1Character, Level1interior;
    ObjectHandle SkipButton;  // offered all through the cut scene

    // Both modes' levels as the level files give them, filled by the scene.
    LevelTable levelTable;

    // The controller of the running session; absent once its scene is gone.
    static Ref<GameManager> Instance;

    // Session flags: they outlive the scene, so the level end can read them.
    static bool LevelCompleted;
    static int levelCheckPoint;         // checkpoints that win the level
    static int TotalCheckPoints;        // the total shown after the "/" of every checkpoint counter
    static int LevelScore;              // coins the level end pays on success
    static FailReason LevelFailReason;  // why the level was lost; none while it is not
    static float LevelClockLength;      // seconds the level clock started with
    static float LevelTimeLeft;         // seconds it showed when the level was won (or last, while not)

    GameManager() = default;
    GameManager(const GameManager&) = delete;

    // One typing step of the goal text; schedules the next one 0.1 s later.
    void showInstrString();
    void showOKButton();
    // A tap on the goal panel, Enter or A while the goal types itself out: the whole text and its
    // OK button at once. The level clock is not touched. Nothing once OK is up.
    void ShowWholeGoal();
    void ShowlevelNo();
    // Adds `coins` to the stored in-flight counter and shows the total.
    void ShowCoinText(int coins);
    void ShowPlanePannel();
    void ShowAirplaneDrive();  // the taxiable plane
    void ShowoilTruck();       // the fuel tanker
    void ShowPickUp();         // the pickup
    void showLevel1CutScene();
    // Ends the running level-1 cut scene at once, in the state its last step leaves; the level
    // clock runs on untouched. Does nothing when no cut scene runs.
    void SkipCutScene();

    // The plane index a stored "SelectIem" is played as: itself when the plane lists hold it, else 0.
    int plane_slot(int stored) const;

private:
    void on_create() override;
    void on_setup() override;
    void on_frame(float dt) override;

    void setup_mode1(const LevelRow& row);
    void setup_mode2();
    void show_flight_controls();
    void place_flight(int slot);
    void place_ground(int slot);
    void first_frame();
    void first_frame_of(LevelKind kind);  // the mode-1 level's objects and hand-overs
    void count_down(float dt);
    Routine StartCutScene();
    void end_cut_scene();  // the last step's switches

    int modeNo = 0;
    int levelNo = 0;
    int AirplaneSelected = 0;
    int gameType = 0;
    float levelTime = 0.0f;  // seconds left on the level clock
    std::string instrStr = "AirPlane Game";
    std::string instrStr2;     // the part typed so far
    std::string hintStr;       // the level's hint, shown once the goal is typed
    int instrStr_l = 0;        // characters typed so far
    bool LevelEnable = false;  // the first-frame work is done
    bool gameStop = false;     // timed out: the level end has been asked for
    int cutSceneRun = 0;       // bumped by each run and by a skip: an older run stops
    bool cutSceneRunning = false;
};

}  // namespace nq
