/*
 * Builds the gameplay scene in an engine and joins its parts. The shortest overloads supply a
 * level folder, its layouts and the plane list, and the longest one does the work. World, HUD,
 * planes, levels and cut scenes are made in turn, their handles gathered in one GameplayScene that
 * the later steps read. GameManager and GamePUI are then filled with those handles, buttons are
 * bound to their methods, and the helpers for goals, views, cards and readouts are added. The
 * order matters: a step can only read handles that an earlier one has set.
 */
#include "content/gameplay/gameplay_scene.h"

#include "content/gameplay/camera_views.h"
#include "content/gameplay/controls_card.h"
#include "content/gameplay/goal_pointer.h"
#include "content/gameplay/flight_path_marker.h"
#include "content/gameplay/goal_watch.h"
#include "content/gameplay/live_readouts.h"
#include "content/gameplay/startup_buttons_mirror.h"
#include "content/planes/plane_model.h"
#include "content/models/scenery_models.h"
#include "content/music.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/vehicles/chase_camera.h"
#include "platform/vehicles/flight_controller.h"
#include "session/ad_hold.h"
#include "session/game_manager.h"
#include "session/game_p_u_i.h"

#include <algorithm>
#include <iterator>

namespace nq {

namespace {

// Reaching either limit makes a plane big: one 11 m long with a 13 m span counts, one 11 m long
// with a 12 m span does not.
constexpr float big_plane_length = 12.0f;    // m: the jets
constexpr float big_plane_wingspan = 13.0f;  // m: and the twin
// Multiplies the whole chase offset, height as well as distance, so the far view keeps the angle
// of the near one.
constexpr float far_chase_scale = 1.8f;

// Binds a button to an operation of a behaviour, by name; a press after the behaviour is gone does nothing.
template <class T>
void bind(Button& button, const char* operation, Ref<T> target, void (T::*op)()) {
    // The handler is assigned, not added to a list, so binding a button a second time leaves the
    // later operation in force.
    button.operation = operation;
    // The reference and the method pointer are captured by value because the handler outlives this
    // call; the target is looked up again at the press.
    button.on_press = [target, op] {
        if (T* t = target.get()) (t->*op)();
    };
}

// The handle must refer to a living object that carries a Button, since neither step is checked.
// The cockpit buttons are held as buttons already and do not go through here.
Button& button_of(const ObjectHandle& h) { return *h.get()->get<Button>(); }

// Hands the session controller what it switches during play. It has to run after all the builders
// and after weather(), because it takes the handles as they stand at that moment.
void wire_manager(GameManager& m, const GameplayScene& s) {
    const GameplayWorld& w = s.world;
    const GameplayPlanes& p = s.planes;
    const GameplayLevels& l = s.levels;
    const GameplayHud& h = s.hud;
    const GameplayCutscenes& c = s.cutscenes;

    m.map01 = w.map01;
    m.map02 = w.map02;

    m.t_instructionText = h.instruction_text;
    m.t_hintText = h.hint_text;
    m.okBtn = h.ok_button;
    m.typingSound = h.typing;
    m.welcomeSound = h.welcome;

    m.t_timeText = h.clock;
    m.LevelNoText = h.level_number;
    m.CoinText = h.coins;
    m.FlagBar = h.flag_bar;
    m.AltitudeBar = h.altitude_bar;
    m.AirplaneBar = h.throttle_bar;
    m.AirpalneJoyStick = h.flight_joystick;
    m.WalkJoystick = h.walk_joystick;
    // These are the taxi controls shared by the levels; the first level's own copy goes to GamePUI
    // as DrivePlaneCanvas.
    m.AirPlaneDriveCanvas = h.taxi_controls;
    m.VehicleCanvas = h.vehicle_controls;
    m.AirplanePanel = h.plane_panel.panel;

    m.Robot = l.robot;
    m.RobotCamera = l.robot_camera;
    m.RobotControllerButton = h.robot_buttons;

    m.interiorCamera = c.interior_camera;
    m.level6Cam = l.level6_cam;
    m.level7Cam = l.level7_cam;
    m.VehicleCam = l.vehicle_cam;
    m.level7VehicleCam = l.level7_vehicle_cam;

    // The lists from here to Level1StaticPlane run in parallel: build_gameplay_planes adds one
    // entry per plane to each, so one index picks the same plane in every role.
    m.AirPlaneFly = p.fly;
    m.AirPlaneCamera = p.fly_camera;
    m.AirPlaneCameraParent = p.fly_camera_rig;
    m.AirplaneDrive = p.drive;
    m.AirplaneDriveCamera = p.drive_camera;
    m.AirplaneDriveCameraParent = p.drive_camera_rig;
    m.AirPlaneLandCutScene = p.land_cut_scene;
    m.LevelVehicleStand = p.vehicle_stand;
    m.Level1StaticPlane = p.static_plane;

    // Levels count from 1 but the lists from 0: mode1Level_1 is entry 0.
    m.mode1Level = l.mode1;
    m.mode2Level = l.mode2;
    // The mode 2 poses have one entry per level, in level order. The mode 1 poses below are
    // indexed by start slot instead, in one set for flight and one for the ground.
    m.mode2AirPlanePosition = l.mode2_plane_pose;
    m.mode2CameraPosition = l.mode2_camera_pose;
    m.mode1AirPlanePosition = l.flight_plane_pose;
    m.mode1CameraPosition = l.flight_camera_pose;
    m.AirplaneDrivePosition = l.ground_plane_pose;
    m.AirplaneDriveCameraPosition = l.ground_camera_pose;

    // Filled by weather(), with one rain and one snow effect for each camera that gets weather.
    m.rain_particles = w.rain_particles;
    m.snow_particles = w.snow_particles;

    m.level5TruckBack = l.level5_truck_back;
    m.level5LargePlane = l.level5_large_plane;
    m.level5SmallAirPlane = l.level5_small_plane;
    m.Level6Tanker = l.tanker;
    m.Level7PickUp = l.pickup;

    m.Level1Cam1Anim = c.cam1;
    m.Level1Cam2Anim = c.cam2;
    m.Level1VFrwdAnim = c.vehicle_forward;
    m.Level1VbackAnim = c.vehicle_back;
    m.Level1Character = c.character;
    m.Level1interior = c.interior;
    m.SkipButton = s.hud.skip_button;
}

void wire_pui(GamePUI& u, const GameplayScene& s) {
    const GameplayHud& h = s.hud;
    u.InstructionPanel = h.instruction_panel;
    u.PausePannel = h.pause_panel;
    u.PlainInteriorPanel = h.cockpit.panel;
    // The order is door, pressure, start, for buttons and hints alike. bind_buttons() and mirror()
    // use the same indices, so a change of order has to be made in all three.
    u.DoorBtn = h.cockpit.buttons[0];
    u.PressureBtn = h.cockpit.buttons[1];
    u.StartButton = h.cockpit.buttons[2];
    u.DoorButtonAnination = h.cockpit.hints[0];
    u.PressureButtonAnination = h.cockpit.hints[1];
    u.StartButtonAnimation = h.cockpit.hints[2];
    u.doorAudio = h.door;
    u.pressureAudio = h.pressure;
    // This tug and the taxi pad below are made by walk_level(); the pad starts hidden.
    u.PlaneVehicleBack = s.levels.plane_vehicle_back;
    u.DrivePlaneCanvas = h.level1_taxi_controls;
    u.levek1CheckPoint = s.levels.level1_taxi_checkpoint;
}

// Needs s.pui and s.manager to be set. The camera button is missing here because its target does
// not exist until plane_views() makes it.
void bind_buttons(const GameplayScene& s) {
    const GameplayHud& h = s.hud;
    bind(button_of(h.ok_button), "PressOk", s.pui, &GamePUI::PressOk);
    bind(button_of(h.pause_button), "PauseGame", s.pui, &GamePUI::PauseGame);
    bind(button_of(h.resume_button), "ResumeGame", s.pui, &GamePUI::ResumeGame);
    bind(button_of(h.retry_button), "PressRetryButton", s.pui, &GamePUI::PressRetryButton);
    bind(button_of(h.menu_button), "GotoMenu", s.pui, &GamePUI::GotoMenu);
    bind(button_of(h.skip_button), "SkipCutScene", s.manager, &GameManager::SkipCutScene);
    // The instruction panel is itself a button, so its object must carry a Button component.
    bind(button_of(h.instruction_panel), "ShowWholeGoal", s.manager, &GameManager::ShowWholeGoal);
    bind(*h.cockpit.buttons[0].get(), "pressDoor", s.pui, &GamePUI::pressDoor);
    bind(*h.cockpit.buttons[1].get(), "pressPressure", s.pui, &GamePUI::pressPressure);
    bind(*h.cockpit.buttons[2].get(), "pressStart", s.pui, &GamePUI::pressStart);
}

// The level-1 cockpit and the plane panel carry the same three buttons, following the cockpit panel's.
void mirror(const StartupButtons& set, const GameplayScene& s) {
    // The mirror sits on the panel it serves and keeps that panel's own buttons beside a reference
    // to GamePUI.
    auto& m = set.panel.get()->add<StartupButtonsMirror>();
    m.pui = s.pui;
    m.own = set;
    const char* operations[] = {"pressDoor", "pressPressure", "pressStart"};
    // The handlers keep this reference instead of the pointer, so a press after the panel has gone
    // does nothing.
    Ref<StartupButtonsMirror> self(&m);
    // bind() takes methods without arguments, while the mirror needs the button's index, so the
    // handlers are written out here. Index 1, for example, carries the name pressPressure and
    // calls press(1).
    for (int i = 0; i < 3; ++i) {
        Button& b = *set.buttons[static_cast<std::size_t>(i)].get();
        b.operation = operations[i];
        b.on_press = [self, i] {
            if (StartupButtonsMirror* mm = self.get()) mm->press(i);
        };
    }
}

// Rain and snow fall around every camera that looks out over the island, so the weather is wherever
// the player looks; the session shows them all when the weather is chosen, and a hidden camera
// hides its own. The cockpit views stay dry.
void weather(Engine& engine, GameplayScene& s) {
    // These two are recognised by the address of their object, the level-1 interior camera by its
    // name. Renaming that camera would bring rain into the cockpit.
    const SceneObject* dry[] = {s.cutscenes.interior_camera.get(), s.world.overview_camera.get()};
    // Visits the cameras that exist at this moment, so a camera made after this step gets no
    // weather.
    for (Camera* cam : engine.find_all<Camera>()) {
        SceneObject& o = cam->object();
        if (std::find(std::begin(dry), std::end(dry), &o) != std::end(dry) || o.name() == "Level1interior_camera")
            continue;
        // Both kinds are made for each camera: nine cameras in the open give nine entries in the
        // rain list and nine in the snow list.
        for (bool snow : {false, true}) {
            SceneObject& fx = make_weather(engine, snow, &o, snow ? "snow" : "rain");
            fx.hide();
            (snow ? s.world.snow_particles : s.world.rain_particles).emplace_back(&fx);
        }
    }
}

// The pointer to the goal looks through the cameras that follow the player, once they have moved
// in the frame: it is made after them.
void point_to_goals(Engine& engine, const GameplayScene& s) {
    auto& p = engine.create("GoalPointer").add<GoalPointer>();
    const GameplayHud& h = s.hud;
    p.marker = h.goal_marker;
    p.marker_distance = h.goal_marker_distance;
    p.arrow = h.goal_arrow;
    p.arrow_head = h.goal_arrow_head;
    p.arrow_distance = h.goal_arrow_distance;
    p.arrow_turn = h.goal_arrow_turn;
    p.cue = h.goal_cue;
    p.keep_clear = {h.level_badge,   h.coin_badge,   h.clock_panel,  h.pause_button,    h.camera_button, h.flag_bar,
                    h.altitude_bar,  h.airspeed_bar, h.throttle_bar, h.flight_joystick, h.walk_joystick, h.cargo_slider,
                    h.controls_card, h.missed_ring,  h.takeoff_mark, h.ground_speed_bar};
    p.keep_clear.insert(p.keep_clear.end(), h.robot_buttons.begin(), h.robot_buttons.end());
    // Three sets of four directions add twelve buttons, each listed on its own and not through its
    // panel.
    for (const DirectionButtons* b : {&h.taxi_buttons, &h.level1_taxi_buttons, &h.vehicle_buttons})
        for (const ObjectHandle& button : {b->left, b->right, b->forward, b->back}) p.keep_clear.push_back(button);
    const GameplayLevels& l = s.levels;
    // Mode 1 levels come first, then mode 2; watch_goals() joins them in the same order.
    p.levels = l.mode1;
    p.levels.insert(p.levels.end(), l.mode2.begin(), l.mode2.end());
    // The flying cameras, then the taxiing ones, then the robot's, the tanker's and the pickup's:
    // with ten planes, 10 + 10 + 3 = 23 views.
    p.views = s.planes.fly_camera;
    p.views.insert(p.views.end(), s.planes.drive_camera.begin(), s.planes.drive_camera.end());
    for (const ObjectHandle& v : {l.robot_camera, l.vehicle_cam, l.level7_vehicle_cam}) p.views.push_back(v);

    auto& path = engine.create("FlightPathWatch").add<FlightPathMarker>();
    // Planes and views share an index: view i is the chase camera that follows plane i.
    path.flying = s.planes.fly;
    path.views = s.planes.fly_camera;
    path.marker = h.flight_path_marker;
}

// Sorts airframes into the four cockpit families. Trainer, sport and seaplane break out to the
// light family at the end, as would a value with no case. There is no default label, so a compiler
// that warns about unhandled enumerators can point out a new airframe.
CockpitFamily cockpit_family(Airframe a) {
    switch (a) {
    case Airframe::biplane: return CockpitFamily::open;
    case Airframe::twin:
    case Airframe::regional: return CockpitFamily::turboprop;
    case Airframe::bizjet:
    case Airframe::airliner:
    case Airframe::cargo:
    case Airframe::jumbo: return CockpitFamily::jet;
    case Airframe::trainer:
    case Airframe::sport:
    case Airframe::seaplane: break;
    }
    return CockpitFamily::light;
}

// The planes' views, flying and taxiing: the cockpit seat near the nose, over the fuselage's top,
// and the far chase for the planes that fill the chase view.
void plane_views(Engine& engine, const GameplayScene& s) {
    auto& views = engine.create("CameraViews").add<CameraViews>();
    views.button = s.hud.camera_button;
    // Each plane adds its flying rig and then its taxiing rig, so plane i owns rigs 2i and 2i + 1.
    // The cockpit families below depend on this order.
    for (std::size_t i = 0; i < s.planes.records.size(); ++i) {
        const PlaneRecord& plane = s.planes.records[i];
        const PlaneShape& m = plane_shape(plane);
        const glm::vec3 hull = plane_hull(plane);
        const bool big = m.length >= big_plane_length || m.wingspan >= big_plane_wingspan;
        for (const auto* cams : {&s.planes.fly_camera, &s.planes.drive_camera}) {
            const ObjectHandle& cam = (*cams)[i];
            // The camera must have a ChaseCamera, as build_gameplay_planes gives both kinds; its
            // target and offset are read below.
            const ChaseCamera* chase = cam.get()->get<ChaseCamera>();
            CameraViews::Rig rig;
            rig.camera = cam;
            // The name "model" is the one plane_model() gives the plane's body. With no target or
            // no such child, the rig simply lists no propellers.
            if (const SceneObject* model = chase->target.get() ? chase->target.get()->find_child("model") : nullptr)
                for (SceneObject* prop : plane_props(*model)) rig.out_of_sight.emplace_back(prop);
            // For a 20 m plane the hull is 2.2 m high, its upper limit, so the seat is 1.1 + 0.9 =
            // 2.0 m above the origin and 20 * 0.15 = 3.0 m ahead of it.
            rig.seat = {0.0f, hull.y * 0.5f + 0.9f, m.length * 0.15f};
            // A 20 m plane is chased in flight from {0, 8, -28}, so its far view is from {0, 14.4,
            // -50.4}. Smaller planes keep the rig's default far offset.
            if (big) rig.far_offset = chase->offset * far_chase_scale;
            views.rigs.push_back(rig);
        }
    }
    bind(button_of(s.hud.camera_button), "NextView", Ref<CameraViews>(&views), &CameraViews::NextView);

    // Around the seat: the cockpit of the plane's family, with its instruments.
    auto& cockpit = engine.create("CockpitPanel").add<CockpitPanel>();
    for (const CameraViews::Rig& rig : views.rigs) cockpit.cameras.push_back(rig.camera);
    // Adds the family twice per plane, for flying and taxiing, to stay level with the cameras
    // added above: plane 3 fills entries 6 and 7 of both lists.
    for (const PlaneRecord& plane : s.planes.records)
        for (int role = 0; role < 2; ++role) cockpit.families.push_back(cockpit_family(plane.airframe));
    cockpit.looks = s.hud.cockpit_looks;
}

// The first-use controls cards watch the planes, the vehicles and the robot to know what is in hand.
void controls_cards(Engine& engine, const GameplayScene& s) {
    auto& c = engine.create("ControlsCards").add<ControlsCard>();
    const GameplayHud& h = s.hud;
    c.flying = s.planes.fly;
    c.taxiing = s.planes.drive;
    c.vehicle_controls = h.vehicle_controls;
    c.robot = s.levels.robot;
    // Whole panels are listed where the controls have one; the robot's buttons are added singly
    // below.
    c.touch_controls = {h.flight_joystick, h.throttle_bar,         h.camera_button,
                        h.taxi_controls,   h.level1_taxi_controls, h.vehicle_controls};
    c.touch_controls.insert(c.touch_controls.end(), h.robot_buttons.begin(), h.robot_buttons.end());
    c.card = h.controls_card;
    c.title = h.controls_title;
    c.close_hint = h.controls_close;
    c.note = h.controls_note;
    c.inputs = h.controls_inputs;
    c.actions = h.controls_actions;
}

// After the controls cards: the watch asks them what is in hand.
void watch_goals(Engine& engine, const GameplayScene& s) {
    auto& w = engine.create("GoalWatch").add<GoalWatch>();
    w.levels = s.levels.mode1;
    w.levels.insert(w.levels.end(), s.levels.mode2.begin(), s.levels.mode2.end());
    w.flying = s.planes.fly;
    // Found by the name controls_cards() gives it. If that object is not there, activities is left
    // unset.
    if (SceneObject* cards = engine.find("ControlsCards")) w.activities = cards->get<ControlsCard>();
    w.prompt = s.hud.missed_ring;
    w.prompt_text = s.hud.missed_ring_text;
}

// Gives the altitude, speed and take-off readouts their sources: the planes in flight, on the
// ground and in the two cut scenes, and the two ground vehicles. Runs after controls_cards(),
// whose object it looks up by name.
void live_readouts(Engine& engine, const GameplayScene& s) {
    auto& r = engine.create("LiveReadouts").add<LiveReadouts>();
    r.flying = s.planes.fly;
    r.taxiing = s.planes.drive;
    r.vehicles = {s.levels.tanker, s.levels.pickup};
    // A missing cut scene or child still adds an empty entry, so index i goes on meaning plane i.
    // The child names here and below are those set in build_gameplay_planes.
    for (const ObjectHandle& h : s.planes.land_cut_scene)
        r.landing_planes.emplace_back(h.get() ? h.get()->find_child("landing_plane") : nullptr);
    for (const ObjectHandle& h : s.planes.fly_away_cut_scene)
        r.fly_away_planes.emplace_back(h.get() ? h.get()->find_child("fly_away_plane") : nullptr);
    if (SceneObject* cards = engine.find("ControlsCards")) r.activities = cards->get<ControlsCard>();
    const GameplayHud& h = s.hud;
    r.altitude_bar = h.altitude_bar;
    r.altitude = h.altitude_text;
    r.airspeed = h.airspeed_text;
    r.ground_speed_bar = h.ground_speed_bar;
    r.ground_speed = h.ground_speed_text;
    r.takeoff_mark = h.takeoff_mark;
    r.takeoff_text = h.takeoff_text;
}

}  // namespace

// Does the building for all the overloads and returns the handles. GameManager and GamePUI exist
// from the start but receive their handles only once the objects have been made.
GameplayScene build_gameplay(Engine& engine, const LevelLayouts& layouts, const PlaneList& planes) {
    GameplayScene s;
    // The controller first: its creation step runs before every other one of the scene.
    s.manager = &engine.create("GameManager").add<GameManager>();
    s.pui = &engine.create("GamePUI").add<GamePUI>();
    engine.create("AdHold").add<AdHold>();  // the level waits behind the interstitial it was loaded under
    make_sounds_manager(engine, flight_music);
    s.world = build_gameplay_world(engine);
    // Comes before planes and levels, which take its joystick, bars, buttons and panels as their
    // inputs.
    s.hud = build_gameplay_hud(engine);
    s.planes = build_gameplay_planes(engine, s.hud, layouts, planes);
    // Gives the flying planes the airport's sea level as their floor, which needs both the world
    // and the planes to be built.
    for (const ObjectHandle& fly : s.planes.fly)
        if (FlightController* fc = fly.get() ? fly.get()->get<FlightController>() : nullptr)
            fc->surface_floor = s.world.airport.sea_level;
    s.levels = build_gameplay_levels(engine, layouts, s.hud, planes);
    s.cutscenes = build_gameplay_cutscenes(engine, layouts);
    // Placed after the last builder that makes cameras and before wire_manager(), which passes on
    // the lists filled here.
    weather(engine, s);

    s.manager->levelTable = level_table(layouts);
    wire_manager(*s.manager.get(), s);
    wire_pui(*s.pui.get(), s);
    bind_buttons(s);
    mirror(s.hud.plane_panel, s);
    mirror(s.cutscenes.interior_buttons, s);
    wire_gameplay_mission(engine, s);
    build_gameplay_ambience(engine, s, layouts);
    point_to_goals(engine, s);
    plane_views(engine, s);
    // Must come before the next two steps, which look for ControlsCards by name.
    controls_cards(engine, s);
    watch_goals(engine, s);
    live_readouts(engine, s);
    return s;
}

// Uses the shipped planes; lines reported while they are read go to the engine's log as warnings.
GameplayScene build_gameplay(Engine& engine, const LevelLayouts& layouts) {
    return build_gameplay(engine, layouts,
                          shipped_planes([&engine](const std::string& line) { engine.log_warning(line); }));
}

// Problems in the level files do not stop the build: they are logged with the prefix "levels: ",
// and the scene is made from the layouts that were returned.
GameplayScene build_gameplay(Engine& engine, const std::filesystem::path& folder) {
    std::vector<std::string> errors;
    const LevelLayouts layouts = load_level_layouts(folder, errors);
    for (const std::string& e : errors) engine.log_warning("levels: " + e);
    return build_gameplay(engine, layouts);
}

GameplayScene build_gameplay(Engine& engine) { return build_gameplay(engine, level_folder()); }

// Drops the returned handles; the objects themselves stay in the engine.
void build_gameplay_scene(Engine& engine) { build_gameplay(engine); }

}  // namespace nq
