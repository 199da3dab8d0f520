#pragma once
// The autopilot: plays levels from the menu as a player would, through the same taps, held
// buttons and controller axes. In the menu it goes from the main menu through the hangar (to the
// plane it is told to fly when the store owns it, else the plane shown, which it owns), the mode, the
// weather and the level; in flight it confirms the goal, skips the level-1 cut scene where it is
// offered, presses the start-up buttons in their order and walks, flies, taxis or drives to the level's
// checkpoints; on the level end it reads the result and goes back to the menu for the next level.
// It reads the screen and the scene (buttons by their bound operation, the level clock, the
// checkpoints, the vehicles' states) but acts only through the engine's input.
#include "driver/autopilot/autoplay_plan.h"
#include "driver/autopilot/ground_route.h"
#include "driver/autopilot/ui_driver.h"
#include "driver/game_app.h"
#include "platform/core/handle.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nq {

class FlightController;
class CarController;
class VehicleController;
class RobotMover;
struct GroundVehicleState;
struct GroundVehicleParams;

class Autopilot {
public:
    // Game seconds a screen may hold the autopilot before it gives up on the run.
    static constexpr double menu_patience = 120.0;
    static constexpr double session_patience = 400.0;  // beyond any level clock
    static constexpr double result_patience = 60.0;
    static constexpr double tap_interval = 0.2;  // real seconds between taps, as a quick thumb

    Autopilot(GameApp& game, std::vector<LevelPick> plan);

    // Reads the screen and gives this frame's input. Call once before every frame.
    void act();

    bool finished() const { return stage_ == Stage::done || !failure_.empty(); }
    // Why the run stopped short (a screen that never let it on), or empty.
    const std::string& failure() const { return failure_; }
    const std::vector<LevelOutcome>& outcomes() const { return outcomes_; }
    // True when every level of the plan was played and won.
    bool all_won() const;

    int plane = 0;  // the plane index it browses to in the hangar, when owned

    // Called with each level's outcome as it is known.
    std::function<void(const LevelOutcome&)> on_outcome;

private:
    enum class Stage {
        menu,     // in "GameMenu", choosing the plan's next level
        session,  // in "GamePlay", playing it
        result,   // in "GameEnd", waiting for the result panel
        done,     // every level played: it stays on the last level end
    };

    void enter(Stage stage);
    void act_menu();
    void act_session();
    void act_result();
    void record(LevelResult result);
    void find_vehicles();
    bool tap(std::string_view operation);
    bool tap(Button* button);
    bool may_tap() const;

    // Driving: each gives the controller state for this frame.
    GamepadState fly(FlightController& plane);
    GamepadState drive(const SceneObject& vehicle, const GroundVehicleState& state, const GroundVehicleParams& params);
    void walk(RobotMover& robot);
    // The next checkpoint to make for: the first shown one, in the scene's order.
    SceneObject* next_checkpoint();
    // The footprints of the obstacles shown now ("hurdle" colliders).
    std::vector<Footprint> obstacles() const;
    static float clearance_of(const SceneObject& vehicle);
    int clock_seconds() const;

    GameApp& game_;
    Engine& engine_;
    UiDriver ui_;
    std::vector<LevelPick> plan_;
    std::size_t next_ = 0;  // the plan's level being played
    std::vector<LevelOutcome> outcomes_;
    Stage stage_ = Stage::menu;
    double stage_since_ = 0.0;  // game time the stage began
    double last_tap_ = -1e9;    // real time
    std::string failure_;

    int chosen_mode_ = 0;        // the mode last tapped in the menu
    LevelPick playing_;          // the selection the session was started with
    std::optional<int> won_at_;  // clock seconds when the level was won
    int clock_left_ = 0;         // clock seconds last seen in flight
    ObjectHandle target_;        // the checkpoint driven to
    ObjectHandle after_;         // the one after it, when there is one
    bool has_target_ = false;
    double last_taken_ = -1e9;      // game time the last checkpoint was taken
    std::vector<glm::vec2> route_;  // the way on to the target round the obstacles, last point first reached
    double route_at_ = -1e9;        // game time the route was planned
    // The player's vehicle components of the scene, looked up now and then rather than every frame.
    std::vector<Ref<FlightController>> planes_;
    std::vector<Ref<CarController>> cars_;
    std::vector<Ref<VehicleController>> vehicles_;
    std::vector<Ref<RobotMover>> robots_;
    double vehicles_at_ = -1e9;     // real time of the last look-up
    double checkpoints_at_ = -1e9;  // real time the scene was last searched for a checkpoint
    bool result_seen_ = false;
    double result_at_ = 0.0;  // real time the result panel was seen
};

}  // namespace nq
