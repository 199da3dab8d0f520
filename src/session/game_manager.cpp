#include "session/game_manager.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/vehicles/vehicle_settings.h"
#include "session/number_text.h"
#include "session/saved_state.h"
#include "session/scene_lists.h"

#include <algorithm>
#include <climits>

namespace nq {

using session::copy_pose;
using session::hide_entry;
using session::set_text;
using session::show_entry;

Ref<GameManager> GameManager::Instance;
bool GameManager::LevelCompleted = false;
int GameManager::levelCheckPoint = 0;
int GameManager::TotalCheckPoints = 0;
int GameManager::LevelScore = 0;
float GameManager::LevelClockLength = 0.0f;
float GameManager::LevelTimeLeft = 0.0f;
FailReason GameManager::LevelFailReason = FailReason::none;

namespace {

void set_bar_value(const ObjectHandle& bar, float value) {
    if (SceneObject* o = bar.get())
        if (auto* scroll = o->get<ScrollBar>()) scroll->set_value(value);
}

void enable_canvas(const ObjectHandle& h) {
    if (SceneObject* o = h.get())
        if (auto* c = o->get<Canvas>()) c->set_enabled(true);
}

void show_all(const std::vector<ObjectHandle>& list) {
    for (const auto& h : list)
        if (SceneObject* o = h.get()) o->show();
}

}  // namespace

int GameManager::plane_slot(int stored) const {
    return stored >= 0 && stored < static_cast<int>(AirPlaneFly.size()) ? stored : 0;
}

void GameManager::on_create() {
    Instance = Ref<GameManager>(this);
    map01->show();
    map02->show();
    set_vehicle_controller_type(ControllerType::mobile);
    interiorCamera->hide();
    AirpalneJoyStick->hide();
    WalkJoystick->hide();
    AirplaneBar->hide();
    Robot->hide();
    RobotCamera->hide();
    for (int i = 0; i < static_cast<int>(mode1Level.size()); ++i) {
        hide_entry(mode1Level, i);
        hide_entry(mode2Level, i);
    }

    LevelEnable = false;
    levelNo = 0;
    modeNo = 0;
    gameStop = false;
    AirplaneSelected = 0;
    engine().log_line("Plane Select : " + std::to_string(AirplaneSelected));

    const PrefStore& store = engine().prefs();
    levelNo = saved::read(store, saved::SelectLevel);
    modeNo = saved::read(store, saved::SelectMode);
    AirplaneSelected = plane_slot(saved::read(store, saved::SelectIem));
    gameType = saved::read(store, saved::GameType);

    if (modeNo == 2) {
        interiorCamera->show();
        // The flying plane stays hidden on its runway pose until the start-up sequence shows it.
        copy_pose(AirPlaneFly, AirplaneSelected, mode2AirPlanePosition, levelNo - 1);
    }

    if (gameType == 2)
        show_all(rain_particles);
    else if (gameType == 3)
        show_all(snow_particles);

    set_bar_value(AirplaneBar, 1.0f);
    set_bar_value(AirplaneBar, 0.0f);
}

void GameManager::on_setup() {
    instrStr_l = 0;
    const std::optional<LevelKind> kind = levelTable.kind(modeNo, levelNo);
    if (modeNo == 1) {
        // The tanker belongs to the refuelling level, the pickup to the cargo level.
        if (kind != LevelKind::Cargo) Level7PickUp->hide();
        if (kind != LevelKind::Refuelling) Level6Tanker->hide();
    }
    levelTime = 0.0f;
    LevelClockLength = 0.0f;
    LevelTimeLeft = 0.0f;
    LevelCompleted = false;
    session::start_level();
    FlagBar->hide();
    AltitudeBar->hide();

    if (modeNo == 2)
        setup_mode2();
    else if (const LevelRow* row = levelTable.row(modeNo, levelNo); row && modeNo == 1)
        setup_mode1(*row);

    // The label lives in the checkpoint bar: it is found, and written, only while the bar is shown.
    // No ring is taken before the flight starts.
    if (SceneObject* label = engine().find("t_checkPoint"))
        if (auto* text = label->get<TextLabel>()) text->text = "0/" + std::to_string(TotalCheckPoints);

    showInstrString();
    if (SoundSource* s = typingSound.get()) s->play();
    ShowlevelNo();
    ShowCoinText(0);
    // The clock shows the level's time from the start, also while an ad holds the first frames.
    set_text(t_timeText, clock_text(levelTime));
}

void GameManager::setup_mode2() {
    Level6Tanker->hide();
    Level7PickUp->hide();
    copy_pose(AirPlaneCamera, AirplaneSelected, mode2CameraPosition, levelNo - 1);
    show_flight_controls();
    FlagBar->show();
    AltitudeBar->show();
    if (const LevelRow* row = levelTable.row(2, levelNo)) {
        LevelScore = row->score;
        if (row->checkpoints) {
            levelCheckPoint = *row->checkpoints;
            TotalCheckPoints = *row->checkpoints;
        }
        levelTime = mode2_level_time;
        LevelClockLength = levelTime;
        instrStr = row->goal;
        hintStr = row->hint;
    }
}

void GameManager::setup_mode1(const LevelRow& row) {
    LevelScore = row.score;
    if (row.checkpoints) {
        levelCheckPoint = *row.checkpoints;
        TotalCheckPoints = *row.checkpoints;
        FlagBar->show();  // the counted checkpoints are shown on it
    }
    levelTime = mode1_level_time;
    LevelClockLength = levelTime;
    instrStr = row.goal;
    hintStr = row.hint;
    if (row.altitude_bar) AltitudeBar->show();
    if (starts_in_flight(row.kind)) {
        place_flight(row.start_slot);
        show_flight_controls();
    }
    if (starts_on_ground(row.kind)) place_ground(row.start_slot);
    if (starts_airborne(row.kind)) {
        set_bar_value(AirplaneBar, 1.0f);
        interiorCamera->show();
    }
    if (row.kind == LevelKind::WalkAndCutScene) {
        Robot->show();
        RobotCamera->show();
        show_all(RobotControllerButton);
    }
}

void GameManager::show_flight_controls() {
    AirpalneJoyStick->show();
    WalkJoystick->hide();
    AirplaneBar->show();
}

void GameManager::place_flight(int slot) {
    copy_pose(AirPlaneCamera, AirplaneSelected, mode1CameraPosition, slot);
    copy_pose(AirPlaneFly, AirplaneSelected, mode1AirPlanePosition, slot);
}

void GameManager::place_ground(int slot) {
    copy_pose(AirplaneDriveCamera, AirplaneSelected, AirplaneDriveCameraPosition, slot);
    copy_pose(AirplaneDrive, AirplaneSelected, AirplaneDrivePosition, slot);
}

void GameManager::on_frame(float dt) {
    if (!Level7PickUp.alive()) return;
    if (!LevelEnable) first_frame();
    count_down(dt);
}

void GameManager::first_frame() {
    engine().log_line("Planceeee");
    if (modeNo == 1) {
        show_entry(mode1Level, levelNo - 1);
        if (const std::optional<LevelKind> kind = levelTable.kind(modeNo, levelNo)) first_frame_of(*kind);
    }
    LevelEnable = true;
}

void GameManager::first_frame_of(LevelKind kind) {
    switch (kind) {
    case LevelKind::Flight:
        show_entry(AirPlaneFly, AirplaneSelected);
        session::enable_follow_camera(AirPlaneCamera, AirplaneSelected);
        show_entry(AirPlaneCameraParent, AirplaneSelected);
        break;
    case LevelKind::Parking:
        engine().log_line("level 4 and 10");
        show_entry(AirPlaneLandCutScene, AirplaneSelected);
        defer("ShowPlanePannel", 12.0, &GameManager::ShowPlanePannel);
        break;
    case LevelKind::HangarParking: defer("ShowAirplaneDrive", 6.0, &GameManager::ShowAirplaneDrive); break;
    case LevelKind::Refuelling:
        level6Cam->show();
        defer("ShowoilTruck", 8.0, &GameManager::ShowoilTruck);
        break;
    case LevelKind::Cargo:
        level7VehicleCam->show();
        defer("ShowPickUp", 8.0, &GameManager::ShowPickUp);
        break;
    case LevelKind::WalkAndCutScene:
    case LevelKind::Landing: break;  // the cut scene and the start-up sequence hand over
    }
}

void GameManager::count_down(float dt) {
    if (levelTime >= 0.0f && !gameStop) {
        // The win stops the count that the stars are earned by; the shown clock runs on.
        if (!LevelCompleted) LevelTimeLeft = levelTime;
        levelTime -= dt;
        set_text(t_timeText, clock_text(levelTime));
        return;
    }
    // A time-out waits out a pause: the level end would start with its clock stopped and no way on.
    if (engine().time_scale() == 0.0f) return;
    // Asked again on every later frame; the engine makes one load of the first request.
    gameStop = true;
    session::record_failure(FailReason::time_out);
    session::report_level_end(engine());
    engine().load_scene(std::string(saved::scene_name(saved::SceneId::GameEnd)));
}

void GameManager::showInstrString() {
    if (instrStr_l < static_cast<int>(instrStr.size())) {
        ++instrStr_l;
        instrStr2 = instrStr.substr(0, static_cast<std::size_t>(instrStr_l));
        defer("showInstrString", 0.1, &GameManager::showInstrString);
    } else {
        defer("showOKButton", 2.0, &GameManager::showOKButton);
        if (SoundSource* s = typingSound.get()) s->stop();
        set_text(t_hintText, hintStr);
    }
    set_text(t_instructionText, instrStr2);
}

void GameManager::showOKButton() { okBtn->show(); }

void GameManager::ShowWholeGoal() {
    if (okBtn->shown_self()) return;  // the goal is up whole already
    cancel("showInstrString");
    cancel("showOKButton");
    instrStr_l = static_cast<int>(instrStr.size());
    instrStr2 = instrStr;
    set_text(t_instructionText, instrStr2);
    set_text(t_hintText, hintStr);
    if (SoundSource* s = typingSound.get()) s->stop();
    showOKButton();
}

void GameManager::ShowlevelNo() { set_text(LevelNoText, two_digits(levelNo)); }

void GameManager::ShowCoinText(int coins) {
    PrefStore& store = engine().prefs();
    // A stored count near the integer limit saturates instead of wrapping.
    const long long sum = static_cast<long long>(coins) + saved::read(store, saved::TotalCoins);
    const int total = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    set_text(CoinText, two_digits(total));
    saved::write(store, saved::TotalCoins, total);
}

void GameManager::ShowPlanePannel() { AirplanePanel->show(); }

void GameManager::ShowAirplaneDrive() {
    level5TruckBack->hide();
    hide_entry(AirPlaneLandCutScene, AirplaneSelected);
    show_entry(AirplaneDrive, AirplaneSelected);
    show_entry(AirplaneDriveCameraParent, AirplaneSelected);
    AirPlaneDriveCanvas->show();
    level5LargePlane->hide();
    level5SmallAirPlane->show();
}

void GameManager::ShowoilTruck() {
    level6Cam->hide();
    VehicleCam->show();
    enable_canvas(VehicleCanvas);
}

void GameManager::ShowPickUp() {
    level7Cam->hide();
    level7VehicleCam->show();
    enable_canvas(VehicleCanvas);
}

void GameManager::showLevel1CutScene() { start(StartCutScene()); }

Routine GameManager::StartCutScene() {
    const int run = ++cutSceneRun;
    cutSceneRunning = true;
    // The player may skip it from the first viewing on; the count of viewings outlives the session.
    PrefStore& store = engine().prefs();
    const int views = saved::read(store, saved::Level1CutSceneViews);
    if (views < INT_MAX) saved::write(store, saved::Level1CutSceneViews, std::max(views, 0) + 1);
    SkipButton->show();
    const int plane = AirplaneSelected;
    // 0 s: the parked plane; the robot's part is over.
    show_entry(Level1StaticPlane, plane);
    Robot->hide();
    RobotCamera->hide();
    co_await wait_game(5.0);
    if (run != cutSceneRun) co_return;
    // 5 s: the second camera.
    Level1Cam1Anim->hide();
    Level1Cam2Anim->show();
    co_await wait_game(7.0);
    if (run != cutSceneRun) co_return;
    // 12 s: the stand vehicle drives up to the plane.
    hide_entry(LevelVehicleStand, plane);
    Level1VFrwdAnim->show();
    Level1Cam2Anim->hide();
    co_await wait_game(6.0);
    if (run != cutSceneRun) co_return;
    // 18 s: the vehicle stands at the door and the pilot walks over.
    Level1VFrwdAnim->hide();
    show_entry(LevelVehicleStand, plane);
    Level1Character->show();
    co_await wait_game(15.0);
    if (run != cutSceneRun) co_return;
    // 33 s: the vehicle drives back.
    Level1Character->hide();
    hide_entry(LevelVehicleStand, plane);
    Level1VbackAnim->show();
    co_await wait_game(5.0);
    if (run != cutSceneRun) co_return;
    // 38 s: inside the cockpit.
    end_cut_scene();
}

void GameManager::SkipCutScene() {
    if (!cutSceneRunning) return;
    ++cutSceneRun;  // the run's next step finds itself outdated and stops
    // Whatever step it was in, the objects stand as the last step leaves them.
    Robot->hide();
    RobotCamera->hide();
    Level1Cam1Anim->hide();
    Level1Cam2Anim->hide();
    Level1VFrwdAnim->hide();
    Level1Character->hide();
    hide_entry(LevelVehicleStand, AirplaneSelected);
    Level1VbackAnim->show();
    engine().trace("skip", "");
    end_cut_scene();
}

void GameManager::end_cut_scene() {
    cutSceneRunning = false;
    SkipButton->hide();
    hide_entry(Level1StaticPlane, AirplaneSelected);
    Level1interior->show();
}

}  // namespace nq
