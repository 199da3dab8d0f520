#pragma once
// The "GamePlay" scene: the airport island with its physics, the planes in every role with their
// controllers, the objects of both modes' levels laid out from the level files, the cut scenes and
// finishes, the flight screen, wired into GameManager, GamePUI and the mission objects. Each
// builder returns handles to what it made, for the wiring here and for tests.
#include "content/gameplay/cockpit_panel.h"
#include "content/gameplay/level_data.h"
#include "content/planes/plane_record.h"
#include "content/world/airport_world.h"
#include "platform/core/components.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"
#include "platform/vehicles/player_controls.h"

#include <array>
#include <vector>

namespace nq {

class Engine;
class GameManager;
class GamePUI;

inline constexpr int flight_pose_slots = 4;
inline constexpr int ground_pose_slots = 3;

struct GameplayWorld {
    AirportWorld airport;          // the island as built, with its places and boxes
    ObjectHandle map01;            // the airport half of the island (west)
    ObjectHandle map02;            // the hills and mountains half (east)
    ObjectHandle overview_camera;  // renders when no other camera is shown
    ObjectHandle sea;              // the water trigger around the island, its waves scrolling
    ObjectHandle radar;            // turns on top of the tower
    std::vector<ObjectHandle> rain_particles, snow_particles;
};

struct GameplayPlanes {
    PlaneList records;  // the planes as the hangar sells them; every list below has one entry per record
    // One entry per plane index, in hangar order.
    std::vector<ObjectHandle> fly, fly_camera, fly_camera_rig;
    std::vector<ObjectHandle> drive, drive_camera, drive_camera_rig;
    std::vector<ObjectHandle> land_cut_scene;        // the landing roll-out: parking levels' start, landing levels' end
    std::vector<ObjectHandle> fly_away_cut_scene;    // the flight levels' end: the plane flies off, then the level ends
    std::vector<ObjectHandle> fly_wing, drive_wing;  // the wings, which crash on their own
    std::vector<ObjectHandle> static_plane;          // parked at the level-1 stand
    std::vector<ObjectHandle> vehicle_stand;         // the stairs vehicle at that plane's door
};

struct GameplayLevels {
    std::vector<ObjectHandle> mode1, mode2;                           // level objects, each holding its checkpoints
    std::vector<ObjectHandle> mode2_plane_pose, mode2_camera_pose;    // per level, on the runway
    std::vector<ObjectHandle> flight_plane_pose, flight_camera_pose;  // mode-1 flight slots
    std::vector<ObjectHandle> ground_plane_pose, ground_camera_pose;  // mode-1 ground slots
    ObjectHandle level5_truck_back, level5_large_plane, level5_small_plane;
    ObjectHandle tanker, pickup;
    ObjectHandle level6_cam, level7_cam, vehicle_cam, level7_vehicle_cam;
    ObjectHandle robot, robot_camera;
    ObjectHandle robot_checkpoint;    // mode 1, level 1: ends the robot's walk
    ObjectHandle plane_vehicle_back;  // mode 1, level 1: the tug at the boarded plane
    ObjectHandle level1_taxi_checkpoint;
    // The parking levels' finish: the stand's view, the service truck up and away, the crew at work.
    ObjectHandle stand_plane, truck_forward, truck_back, crew;
    // The cargo level's finish: its cut scene (carrying l7End) and the truck that leaves with it.
    ObjectHandle cargo_cut_scene, cargo_truck;
};

// The three start-up buttons (door, pressure, start) with their pointing hints.
struct StartupButtons {
    ObjectHandle panel;
    std::array<Ref<Button>, 3> buttons;
    std::array<ObjectHandle, 3> hints;
};

struct GameplayHud {
    ObjectHandle hud_canvas, panel_canvas, pause_canvas;
    ObjectHandle level_badge, coin_badge, clock_panel;
    Ref<TextLabel> level_number, coins, clock;
    ObjectHandle pause_button;
    ObjectHandle camera_button;  // cycles the plane's views; CameraViews shows it
    ObjectHandle flag_bar, altitude_bar;
    Ref<TextLabel> checkpoint_text, altitude_text;  // "t_checkPoint", "t_altitude"
    ObjectHandle airspeed_bar;                      // inside the altitude bar, under it
    Ref<TextLabel> airspeed_text;
    ObjectHandle throttle_bar, flight_joystick, walk_joystick;
    std::vector<ObjectHandle> robot_buttons;
    DirectionButtons robot_walk;        // the same four buttons, by direction
    ObjectHandle taxi_controls;         // handed over with a taxiable plane
    ObjectHandle level1_taxi_controls;  // the same controls for the first level's taxi
    ObjectHandle vehicle_controls;      // tanker and pickup; its canvas starts disabled
    DirectionButtons taxi_buttons, level1_taxi_buttons, vehicle_buttons;
    ObjectHandle cargo_slider;  // the cargo level's loading bar
    ObjectHandle instruction_panel, ok_button;
    ObjectHandle skip_button;  // ends the level-1 cut scene, from its second viewing on
    Ref<TextLabel> instruction_text;
    Ref<TextLabel> hint_text;  // what to do, in plain words, under the goal
    ObjectHandle pause_panel, resume_button, retry_button, menu_button;
    StartupButtons cockpit;      // the cockpit panel
    StartupButtons plane_panel;  // shown 12 s into the parking levels
    Ref<SoundSource> typing, welcome, door, pressure;
    Ref<SoundSource> chime;  // a checkpoint taken
    Ref<SoundSource> blast;  // the bang of a crash
    // The way to the goal, beneath every other widget so it never takes a tap: a marker over it and
    // an arrow near the edge, each with its distance, and the cue that follows a checkpoint.
    ObjectHandle goal_canvas, goal_marker, goal_arrow, goal_arrow_head;
    Ref<TextLabel> goal_marker_distance, goal_arrow_distance, goal_arrow_turn;
    ObjectHandle takeoff_mark, ground_speed_bar;  // beside SPD until lift-off; SPD on the ground
    Ref<TextLabel> takeoff_text, ground_speed_text;
    std::array<CockpitPanel::Look, 4> cockpit_looks;  // the cockpit view's frame and instruments, by family
    ObjectHandle flight_path_marker;                  // where the plane is going, in flight
    ObjectHandle missed_ring;                         // "MISSED RING 3 — TURN BACK" under the clock
    Ref<TextLabel> missed_ring_text;
    Ref<SoundSource> goal_cue;
    // The first-use controls card, left of the clock: a title, how it closes, and its lines.
    ObjectHandle controls_canvas, controls_card;
    Ref<TextLabel> controls_title, controls_close, controls_note;
    std::vector<Ref<TextLabel>> controls_inputs, controls_actions;
};

struct GameplayCutscenes {
    ObjectHandle cam1, cam2;  // the animated cameras of the level-1 cut scene
    ObjectHandle vehicle_forward, vehicle_back, character;
    ObjectHandle interior;  // the level-1 cockpit, with its own start-up buttons
    StartupButtons interior_buttons;
    ObjectHandle interior_camera;  // the cockpit camera of the other levels
};

struct GameplayScene {
    GameplayWorld world;
    GameplayPlanes planes;
    GameplayLevels levels;
    GameplayHud hud;
    GameplayCutscenes cutscenes;
    Ref<GameManager> manager;
    Ref<GamePUI> pui;
};

GameplayWorld build_gameplay_world(Engine& engine);
// Builds the island's parts and the navigation mesh of its ground (with the stand planes' hurdles)
// into the program's caches, in an engine of its own whose objects go with it, so that the first
// load of the flight scene takes them from there. The menu does this as it is built, before its
// loading screen's first frame; a later menu finds both cached and builds only the scratch copy.
void prepare_gameplay_world(const PlaneList& planes);
// The planes fly and taxi from the HUD's controls.
GameplayPlanes build_gameplay_planes(Engine& engine, const GameplayHud& hud, const LevelLayouts& layouts,
                                     const PlaneList& planes);
// The parked planes the levels put in the drivers' way are models of `planes`.
GameplayLevels build_gameplay_levels(Engine& engine, const LevelLayouts& layouts, const GameplayHud& hud,
                                     const PlaneList& planes);
// The parking and cargo finishes, into `levels` (called by build_gameplay_levels).
void build_level_finishes(Engine& engine, const LevelLayouts& layouts, const GameplayHud& hud, GameplayLevels& levels);
GameplayHud build_gameplay_hud(Engine& engine);
GameplayCutscenes build_gameplay_cutscenes(Engine& engine, const LevelLayouts& layouts);
// Box sizes of a plane: its fuselage (the Player's and levelComplete's hull) and its wing.
glm::vec3 plane_hull(const PlaneRecord& plane);
glm::vec3 plane_wing(const PlaneRecord& plane);
// The tail (fin and tailplane) as one box: its size and its centre in the plane's frame (origin on
// the fuselage's axis). With the hull and the wing it covers the whole body a player sees fly.
struct PlanePart {
    glm::vec3 size, centre;
};
PlanePart plane_tail(const PlaneRecord& plane);
// What brings the airport to life and has no part in a level's outcome: clouds, walkers, props.
void build_gameplay_ambience(Engine& engine, const GameplayScene& scene, const LevelLayouts& layouts);
// The planes parked at the far stands, and the hurdle of stand k (0 to stand_plane_count - 1): the
// box its plane fills, under `stands` (an object at the origin), which the walkers go round.
inline constexpr int stand_plane_count = 3;
SceneObject& add_stand_plane_hull(Engine& engine, const AirportWorld& world, const PlaneList& records, int k,
                                  SceneObject& stands);
// The mission objects on the planes, vehicles and robot, with every field they need.
void wire_gameplay_mission(Engine& engine, const GameplayScene& scene);

// Builds the whole scene from these layouts and planes and wires every field of its behaviours.
GameplayScene build_gameplay(Engine& engine, const LevelLayouts& layouts, const PlaneList& planes);
// The same with the shipped planes.
GameplayScene build_gameplay(Engine& engine, const LevelLayouts& layouts);
// The same from the level files in `folder`; each problem with them is one log line, and what it
// spoils is built from the built-in copy.
GameplayScene build_gameplay(Engine& engine, const std::filesystem::path& folder);
// From the shipped level files.
GameplayScene build_gameplay(Engine& engine);
// The scene builder registered for build index 1.
void build_gameplay_scene(Engine& engine);

}  // namespace nq
