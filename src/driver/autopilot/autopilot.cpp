/*
 * Plays a list of levels through the game's own buttons and gamepad input. Each act() call derives
 * the stage from the scene's name and runs that stage's handler: the menu one taps towards the
 * wanted level, the session one presses the start-up buttons and steers whatever the player
 * controls, the result one records the outcome and goes back to the menu. Steering shares one
 * target, kept by next_checkpoint(). record() moves the plan on to its next level, and enter()
 * must run at each change of stage, as it resets the timers and the target.
 */
#include "driver/autopilot/autopilot.h"

#include "driver/autopilot/flight_guidance.h"
#include "driver/autopilot/ground_guidance.h"
#include "levelend/game_end.h"
#include "mission/mission_common.h"
#include "platform/core/ground.h"
#include "platform/physics/collider.h"
#include "platform/vehicles/attitude.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/car_user_control.h"
#include "platform/vehicles/flight_controller.h"
#include "platform/vehicles/robot_mover.h"
#include "platform/vehicles/vehicle_controller.h"
#include "session/game_manager.h"
#include "session/saved_state.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace nq {
namespace {

constexpr double kResultLinger = 1.0;   // real seconds the result stays up before the next level
constexpr float kRobotWalkCone = 0.5f;  // rad: the robot walks on while the checkpoint lies this close ahead
constexpr float kRobotAimed = 0.04f;    // rad: close enough not to turn
// The step used for ground vehicles, and for planes when the engine reports a step of zero.
constexpr float kDefaultDt = 1.0f / 60.0f;
constexpr double kLookUpSeconds = 1.0;   // real seconds between look-ups of the scene's vehicles
constexpr double kSearchSeconds = 0.1;   // real seconds between searches while no checkpoint is shown
constexpr double kReplanSeconds = 1.0;   // game seconds between plans of a way round the obstacles
constexpr float kClearanceSpare = 2.0f;  // m between a vehicle's hull and an obstacle

std::optional<int> parse_int(std::string_view s) {
    // The whole text must be a number: "07" gives 7, while "7a" and an empty text give nothing.
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

void collect_texts(const SceneObject& o, std::vector<const TextLabel*>& out) {
    // An object's own label comes before its children's, so shown_number() settles on the
    // outermost text that ends in a number.
    if (const TextLabel* t = o.get<TextLabel>()) out.push_back(t);
    for (const SceneObject* c : o.children()) collect_texts(*c, out);
}

// The number a button shows as the last word of one of its texts: a level tile's "07", "MODE 2".
std::optional<int> shown_number(const Button& b) {
    std::vector<const TextLabel*> texts;
    collect_texts(b.object(), texts);
    for (const TextLabel* t : texts) {
        // isspace() is undefined for negative char values, hence the cast to unsigned char.
        std::string_view s = t->text;
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
        const auto space = s.find_last_of(" \n");
        if (auto n = parse_int(space == std::string_view::npos ? s : s.substr(space + 1))) return n;
    }
    return std::nullopt;
}

bool shows_word(const Button& b, std::string_view word) {
    std::vector<const TextLabel*> texts;
    collect_texts(b.object(), texts);
    return std::any_of(texts.begin(), texts.end(),
                       [&](const TextLabel* t) { return t->text.find(word) != std::string::npos; });
}

// Null when the object is gone or carries no button; callers pass handles without testing them
// first.
Button* button_of(const ObjectHandle& h) {
    SceneObject* o = h.get();
    return o ? o->get<Button>() : nullptr;
}

bool shown(const ObjectHandle& h) { return h.alive() && h->shown(); }

// The clock text "mm:ss" (either part may carry a minus sign) as whole seconds.
std::optional<int> clock_text_seconds(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto m = parse_int(text.substr(0, colon));
    const auto s = parse_int(text.substr(colon + 1));
    if (!m || !s) return std::nullopt;
    // Each part keeps its own sign: "01:30" gives 90, "00:-5" gives -5 and "-1:-5" gives -65.
    return *m * 60 + *s;
}

// Where a checkpoint's trigger is and how far it reaches across, in world units.
struct Goal {
    glm::vec3 centre;
    float radius;
};

Goal goal_of(const SceneObject& checkpoint) {
    const glm::vec3 scale = glm::abs(checkpoint.lossy_scale());
    // A mirrored object has a negative scale, so sizes use its absolute value. This first radius,
    // half the larger side of the scale, stands when there is no collider or it is a mesh.
    Goal g{checkpoint.position(), 0.5f * std::max(scale.x, scale.z)};
    if (const Collider* c = checkpoint.get<Collider>()) {
        g.centre = glm::vec3(checkpoint.world_matrix() * glm::vec4(c->center, 1.0f));
        switch (c->shape) {
        // The smaller side counts, so that the circle stays inside the box: 10 by 4 gives a radius
        // of 2.
        case Collider::Shape::box: g.radius = 0.5f * std::min(c->size.x * scale.x, c->size.z * scale.z); break;
        case Collider::Shape::sphere:
        case Collider::Shape::capsule:
        case Collider::Shape::cylinder: g.radius = c->radius * std::max(scale.x, scale.z); break;
        case Collider::Shape::mesh: break;
        }
    }
    g.radius = std::clamp(g.radius, 0.5f, 30.0f);
    return g;
}

}  // namespace

Autopilot::Autopilot(GameApp& game, std::vector<LevelPick> plan)
    : game_(game), engine_(game.engine()), ui_(game.engine(), game.ui(), game.ads().service()), plan_(std::move(plan)) {
    stage_since_ = engine_.real_time();
    // With an empty plan there is nothing to play, so the work is over before the first act().
    if (plan_.empty()) stage_ = Stage::done;
}

bool Autopilot::all_won() const {
    // The counts must match, or a run stopped halfway with wins so far would pass. An empty plan
    // without a failure counts as won.
    return failure_.empty() && outcomes_.size() == plan_.size() &&
        std::all_of(outcomes_.begin(), outcomes_.end(),
                    [](const LevelOutcome& o) { return o.result == LevelResult::won; });
}

void Autopilot::enter(Stage stage) {
    stage_ = stage;
    // act() measures its patience from here.
    stage_since_ = engine_.real_time();
    ui_.release_all();
    target_ = {};
    has_target_ = false;
    if (stage == Stage::menu) chosen_mode_ = 0;
    if (stage == Stage::session) {
        const PrefStore& store = engine_.prefs();
        // The level in play is read from the game's saved selection, not from the plan, so the
        // outcome names what was really started.
        playing_ = {saved::read(store, saved::SelectMode), saved::read(store, saved::SelectLevel)};
        won_at_.reset();
        clock_left_ = 0;
        // A time far in the past means no checkpoint was taken lately; a value left from the last
        // level could make drive() see a fresh one.
        last_taken_ = -1e9;
    }
    if (stage == Stage::result) result_seen_ = false;
    // Likewise far in the past, so the first look-up in the new stage is not held back by the
    // intervals.
    vehicles_at_ = checkpoints_at_ = -1e9;
}

template <class T>
std::vector<Ref<T>> refs_to(const Engine& engine) {
    std::vector<Ref<T>> out;
    for (T* t : engine.find_all<T>()) out.emplace_back(t);
    return out;
}

void Autopilot::find_vehicles() {
    // Scanning the scene is spaced out, so a vehicle that appears may go unnoticed for up to a
    // second. The kept references can go null in between, and act_session() tests each one.
    if (engine_.real_time() - vehicles_at_ < kLookUpSeconds) return;
    vehicles_at_ = engine_.real_time();
    planes_ = refs_to<FlightController>(engine_);
    cars_ = refs_to<CarController>(engine_);
    vehicles_ = refs_to<VehicleController>(engine_);
    robots_ = refs_to<RobotMover>(engine_);
}

bool Autopilot::may_tap() const { return engine_.real_time() - last_tap_ >= tap_interval; }

bool Autopilot::tap(Button* button) {
    // False when there is no button, when the last tap is too recent or when the interface refuses
    // it. The time is noted on success alone, so a refused tap delays nothing and callers can
    // chain taps with || until one goes through.
    if (!button || !may_tap() || !ui_.tap(*button)) return false;
    last_tap_ = engine_.real_time();
    if (engine_.tracing()) engine_.trace("autopilot", "tap " + button->operation + " " + button->object().name());
    return true;
}

bool Autopilot::tap(std::string_view operation) { return tap(ui_.find(operation)); }

void Autopilot::record(LevelResult result) {
    LevelOutcome o;
    // A locked level was never started, so it is named from the plan; this needs next_ to lie
    // inside the plan. Other results name the level in play.
    o.pick = result == LevelResult::locked ? plan_[next_] : playing_;
    o.result = result;
    // A win keeps the clock as it stood when completion was first seen. A loss takes the last
    // reading, raised to 0 if the clock had run below it.
    o.time_left = result == LevelResult::won && won_at_ ? *won_at_ : std::max(clock_left_, 0);
    if (result == LevelResult::locked) o.time_left = 0;
    o.coins = saved::read(engine_.prefs(), saved::TotalCash);
    outcomes_.push_back(o);
    // Moved on before the callback, which therefore sees the autopilot already at its next pick.
    ++next_;
    if (on_outcome) on_outcome(o);
}

void Autopilot::act() {
    // Tested before the scene is looked at: no scene maps to the done stage, so the comparison
    // below would take it for a change and start a stage again.
    if (finished()) {
        if (stage_ == Stage::done) engine_.input().set_gamepad({});
        return;
    }
    const std::string& scene = engine_.scene_name();
    // Any scene other than play and the level end counts as menu.
    const Stage here = scene == saved::scene_name(saved::SceneId::GamePlay) ? Stage::session
        : scene == saved::scene_name(saved::SceneId::GameEnd)               ? Stage::result
                                                                            : Stage::menu;
    if (here != stage_) enter(here);

    const double patience = stage_ == Stage::menu ? menu_patience
        : stage_ == Stage::session                ? session_patience
                                                  : result_patience;
    // Time runs from entering the stage, not from the last progress, so a level still being played
    // also fails once its patience is used up. Touches and stick are let go, since no later call
    // will steer.
    if (engine_.real_time() - stage_since_ > patience) {
        failure_ = "no way on from " + scene + " after " + std::to_string(static_cast<int>(patience)) + " s";
        ui_.release_all();
        engine_.input().set_gamepad({});
        return;
    }
    switch (stage_) {
    case Stage::menu: act_menu(); break;
    case Stage::session: act_session(); break;
    case Stage::result: act_result(); break;
    case Stage::done: break;
    }
}

// Does at most one step per call, by asking which panel's buttons can be found. The order of the
// tests decides which panel is dealt with first when buttons of several are found.
void Autopilot::act_menu() {
    engine_.input().set_gamepad({});
    if (ui_.dismiss_ad() || !may_tap()) return;
    if (next_ >= plan_.size()) {
        stage_ = Stage::done;
        return;
    }
    const LevelPick want = plan_[next_];

    // The level panel: the wanted level's tile, if its mode's panel is the one up and it is open.
    if (const auto levels = ui_.find_all("SelectLevel"); !levels.empty() || ui_.find("BackFromLevelSelection")) {
        // The panel is not asked which mode it belongs to; the mode tapped last is remembered
        // instead, and enter() clears it to 0. On a mismatch the way leads back to the mode
        // choice.
        if (chosen_mode_ == want.mode) {
            for (Button* b : levels)
                if (shown_number(*b) == want.level) {
                    tap(b);
                    return;
                }
            record(LevelResult::locked);  // its tile shows the lock
            if (next_ >= plan_.size()) {
                stage_ = Stage::done;
                return;
            }
            // The next pick is on this same panel, so the next call looks for its tile without
            // going back.
            if (plan_[next_].mode == want.mode) return;
        }
        tap("BackFromLevelSelection");
        return;
    }
    // The weather: clear skies.
    if (const auto types = ui_.find_all("selectType"); !types.empty()) {
        auto clear = std::find_if(types.begin(), types.end(), [](Button* b) { return shows_word(*b, "CLEAR"); });
        // Without a button reading CLEAR the first type is taken, so the menu still moves on.
        tap(clear != types.end() ? *clear : types.front());
        return;
    }
    for (Button* b : ui_.find_all("ModeSelect"))
        if (shown_number(*b) == want.mode) {
            // The mode is remembered only if the tap went through; otherwise the next call tries
            // again.
            if (tap(b)) chosen_mode_ = want.mode;
            return;
        }
    // The hangar: browse on to the wanted plane when it is owned; go on with the plane shown when it is
    // owned, else browse back towards one that is.
    if (ui_.find("ShowNextPannel") || ui_.find("PurchasePlane")) {
        const PrefStore& store = engine_.prefs();
        const auto wanted = saved::plane_key(plane);
        // Browsing goes forward only, while the selected index is below the wanted one. The tap
        // stands last so that it is sent only when the plane is owned and still ahead.
        if (wanted && saved::read(store, *wanted) == 1 && saved::read(store, saved::SelectIem) < plane &&
            tap("ShowNextPlane"))
            return;
    }
    if (tap("ShowNextPannel") || tap("ShowPreviosPlane")) return;
    if (tap("PressPlayButton")) return;
    // Panels that may stand in the way: the exit question, the settings, the daily prize (closed
    // unclaimed: the autopilot takes no coins but the levels' own).
    if (tap("PressNoButton") || tap("HideSettingPannel") || tap("Close")) return;
}

void Autopilot::act_session() {
    GamepadState pad;  // not connected: nothing pushed
    if (ui_.dismiss_ad()) {
        ui_.release_all();
        engine_.input().set_gamepad(pad);
        return;
    }
    if (GameManager::Instance.get()) {
        clock_left_ = clock_seconds();
        // Noted once, at the first call that sees the level completed, so later changes of the
        // clock do not alter the recorded time.
        if (GameManager::LevelCompleted && !won_at_) won_at_ = clock_left_;
    }
    // The goal's OK, the level-1 cut scene's skip when it is offered (a viewing after the first), then
    // the start-up buttons in the order the cockpit allows.
    if (may_tap()) {
        const char* presses[] = {"ResumeGame", "PressOk", "SkipCutScene", "pressDoor", "pressPressure", "pressStart"};
        // One press per call: the first button in the list that accepts a tap ends the search, so
        // an earlier one still on offer goes before the later ones.
        for (const char* op : presses)
            if (tap(op)) break;
    }

    find_vehicles();
    bool walking = false;
    // Planes, cars, other vehicles and robots are tried in that order and the first one under
    // control wins. A connected pad means that something is already being steered, so the later
    // groups are skipped.
    for (const auto& ref : planes_)
        if (FlightController* plane = ref.get(); plane && plane->active()) {
            pad = fly(*plane);
            break;
        }
    if (!pad.connected)
        for (const auto& ref : cars_) {
            CarController* car = ref.get();
            const CarUserControl* hands = car ? car->object().get<CarUserControl>() : nullptr;
            // A car must be active and have its user control enabled; an active car alone does not
            // show that the player drives it.
            if (car && car->active() && hands && hands->enabled()) {
                pad = drive(car->object(), car->state(), car->params);
                break;
            }
        }
    if (!pad.connected)
        for (const auto& ref : vehicles_) {
            // Handed over once its on-screen controls take presses.
            VehicleController* v = ref.get();
            const Button* pedal = v ? button_of(v->buttons.forward) : nullptr;
            if (v && v->active() && v->player_input_on() && v->driving_on() && pedal && ui_.reach(*pedal)) {
                pad = drive(v->object(), v->state(), v->params);
                break;
            }
        }
    if (!pad.connected)
        for (const auto& ref : robots_) {
            RobotMover* robot = ref.get();
            const Button* forward = robot ? button_of(robot->buttons.forward) : nullptr;
            if (robot && robot->active() && forward && ui_.reach(*forward)) {
                walk(*robot);
                walking = true;
                break;
            }
        }
    // Held touches belong to the robot alone. Without this its walk button would stay down after
    // control passes to a vehicle.
    if (!walking) ui_.release_all();
    // Written on every call, even when nothing is steered, so that the last stick position does
    // not linger.
    engine_.input().set_gamepad(pad);
}

void Autopilot::act_result() {
    engine_.input().set_gamepad({});
    if (ui_.dismiss_ad()) return;
    GameEnd* screen = GameEnd::Instance.get();
    if (!screen) return;
    // The outcome is recorded once. Until then each call waits for the loading panel to go and for
    // either the win or the fail panel to show; afterwards it waits out the linger time and taps
    // until the scene changes.
    if (!result_seen_) {
        if (shown(screen->LoadingPanel)) return;
        const bool won = shown(screen->levelCompletePanel);
        if (!won && !shown(screen->levelFailPannel)) return;
        result_seen_ = true;
        result_at_ = engine_.real_time();
        record(won ? LevelResult::won : LevelResult::lost);
        if (next_ >= plan_.size()) stage_ = Stage::done;  // it stops on the level end
        return;
    }
    if (engine_.real_time() - result_at_ >= kResultLinger) tap("GotoMenu");
}

// Keeps the current target while it is shown and searches again once it is gone. The first shown
// checkpoint in the engine's object order becomes the target and the second, if there is one, the
// one after it.
SceneObject* Autopilot::next_checkpoint() {
    if (SceneObject* o = target_.get(); o && o->shown()) return o;
    // A target that was merely hidden still has a live handle and does not count as taken.
    const bool taken = has_target_ && !target_.alive();  // the trigger destroys what it takes
    if (taken) last_taken_ = engine_.time();
    // Searched at once when one is taken or hidden, every little while when none was shown.
    if (!has_target_ && engine_.real_time() - checkpoints_at_ < kSearchSeconds) return nullptr;
    // Clearing has_target_ makes an unsuccessful search count as "none shown", which spaces out
    // the searches that follow.
    checkpoints_at_ = engine_.real_time();
    target_ = {};
    after_ = {};
    has_target_ = false;
    for (SceneObject* o : engine_.objects())
        if (o->tag() == mission::checkpoint_tag && o->shown()) {
            if (has_target_) {
                after_ = *o;
                return target_.get();
            }
            target_ = *o;
            has_target_ = true;
            if (engine_.tracing()) {
                const glm::vec3 at = goal_of(*o).centre;
                char where[96];
                std::snprintf(where, sizeof where, " at %.0f %.0f %.0f", at.x, at.y, at.z);
                engine_.trace("autopilot", "make for " + o->name() + where);
            }
        }
    return target_.get();
}

int Autopilot::clock_seconds() const {
    const GameManager* gm = GameManager::Instance.get();
    const TextLabel* clock = gm ? gm->t_timeText.get() : nullptr;
    // With no manager, label or readable text the last reading stands, so a brief gap does not
    // reset the time.
    if (!clock) return clock_left_;
    return clock_text_seconds(clock->text).value_or(clock_left_);
}

GamepadState Autopilot::fly(FlightController& plane) {
    const FlightState& s = plane.flight_state();
    glm::vec3 target;
    if (SceneObject* cp = next_checkpoint()) {
        target = goal_of(*cp).centre;
    } else {
        // Nothing to fly through (yet): straight on, well clear of the ground.
        const glm::vec3 ahead = heading_direction(attitude_of(s.orientation).heading);
        target = s.position + ahead * 1000.0f;
        // The floor is measured under the far point, so rising land ahead lifts the aim early:
        // over ground at 0 a plane at 50 aims for 80, while one at 200 holds 200.
        target.y = std::max(s.position.y, ground_height_at(engine_, target.x, target.z) + 80.0f);
    }
    const FlightGuidance guidance(plane.params);
    // The second checkpoint goes along so the guidance knows where the way leads next. It was
    // found together with the target and may have vanished since, so it is tested again.
    std::optional<glm::vec3> then;
    if (SceneObject* after = after_.get(); after && after->shown()) then = goal_of(*after).centre;
    const PadCommand cmd = guidance.towards(s, target, ground_height_at(engine_, s.position.x, s.position.z), then);
    const float dt = engine_.unscaled_delta_time() > 0.0f ? engine_.unscaled_delta_time() : kDefaultDt;
    return pad_for(cmd, plane.snapshot().throttle, dt, plane.controls);
}

GamepadState Autopilot::drive(const SceneObject& vehicle, const GroundVehicleState& state,
                              const GroundVehicleParams& params) {
    PadCommand cmd;
    // Without a checkpoint this command goes out as it is and the vehicle brakes.
    cmd.brake = true;
    const glm::vec2 here{state.position.x, state.position.z};
    // Taken before next_checkpoint(), which may change target_; comparing the two shows whether
    // the route leads to an old pad.
    const ObjectHandle before = target_;
    if (SceneObject* cp = next_checkpoint()) {
        const Goal goal = goal_of(*cp);
        const glm::vec2 pad{goal.centre.x, goal.centre.z};
        // The way round what stands between: planned afresh for each pad and every little while.
        if (target_.get() != before.get() || route_.empty() || engine_.time() - route_at_ > kReplanSeconds) {
            route_ = GroundRoute(obstacles()).plan(here, pad, clearance_of(vehicle));
            route_at_ = engine_.time();
        }
        // On through each point of the way once near it; the last is the pad itself.
        const float near = std::max(4.0f, std::abs(state.speed) * 0.8f);
        while (route_.size() > 1 && glm::length(route_.front() - here) < near) route_.erase(route_.begin());
        const bool at_pad = route_.size() <= 1;
        // Compared in game time, the clock last_taken_ was set from. The flag is passed on only
        // for the pad itself, not for points on the way.
        const bool latched = engine_.time() - last_taken_ < mission::latch_seconds + 0.3;
        cmd = GroundGuidance(params).towards(state, at_pad ? pad : route_.front(), at_pad ? goal.radius : near,
                                             at_pad && latched);
    }
    return pad_for(cmd, 0.0f, kDefaultDt);
}

// Gives each shown, solid hurdle as a turned rectangle on the ground for the route planner.
std::vector<Footprint> Autopilot::obstacles() const {
    std::vector<Footprint> out;
    for (SceneObject* o : engine_.objects()) {
        if (o->tag() != mission::hurdle_tag || !o->shown()) continue;
        const Collider* c = o->get<Collider>();
        // Triggers do not block the way, so they make no obstacle.
        if (!c || c->trigger) continue;
        const glm::mat4 m = o->world_matrix();
        const glm::vec3 centre = glm::vec3(m * glm::vec4(c->center, 1.0f));
        // The matrix's first and third columns are the object's x and z axes with scale included;
        // dropping their y gives their directions and lengths on the ground.
        const glm::vec2 ax{m[0].x, m[0].z}, az{m[2].x, m[2].z};
        // An axis that is upright or scaled to nothing has no direction on the ground, and
        // normalising it would divide by zero.
        if (glm::length(ax) < 1e-4f || glm::length(az) < 1e-4f) continue;
        Footprint f;
        f.centre = {centre.x, centre.z};
        f.axis_x = glm::normalize(ax);
        const glm::vec2 extent =
            c->shape == Collider::Shape::box ? glm::vec2(c->size.x, c->size.z) : glm::vec2(2.0f * c->radius);
        // Half sizes in world units: a 10 by 4 box at scale 2 gives 10 and 4.
        f.half = 0.5f * extent * glm::vec2(glm::length(ax), glm::length(az));
        out.push_back(f);
    }
    return out;
}

float Autopilot::clearance_of(const SceneObject& vehicle) {
    // Half the vehicle's hull across its larger side, and room to spare.
    float half = 2.0f;
    if (const Collider* c = vehicle.get_in_children<Collider>(); c && c->shape == Collider::Shape::box) {
        const glm::vec3 scale = glm::abs(vehicle.lossy_scale());
        // A 2.5 by 6 box at scale 1 gives 3, so 5 m with the spare; without a box collider the
        // result is 4 m.
        half = 0.5f * std::max(c->size.x * scale.x, c->size.z * scale.z);
    }
    return half + kClearanceSpare;
}

void Autopilot::walk(RobotMover& robot) {
    SceneObject* cp = next_checkpoint();
    if (!cp) {
        ui_.release_all();
        return;
    }
    const SceneObject& self = robot.object();
    const glm::vec3 to = goal_of(*cp).centre - self.position();
    // Wrapped so that the robot turns the short way round. A positive error is answered with the
    // left button, a negative one with the right.
    const float error = wrap_angle(std::atan2(to.x, to.z) - attitude_of(self.rotation()).heading);
    // Walking and turning use separate holds and can overlap: at an error of 0.3 the robot walks
    // while turning left, at 0.8 it only turns, and at 0.02 it walks straight on.
    ui_.hold(1, std::abs(error) < kRobotWalkCone ? button_of(robot.buttons.forward) : nullptr);
    Button* turn = error > kRobotAimed ? button_of(robot.buttons.left)
        : error < -kRobotAimed         ? button_of(robot.buttons.right)
                                       : nullptr;
    ui_.hold(2, turn);
}

}  // namespace nq
