// The level-1 cut scene: two animated cameras over the boarded plane, the stairs vehicle driving
// up and back, the pilot walking over, and the cockpit it ends in. Also the cockpit camera the
// other levels look through while their start-up sequence is pending.
#include "content/gameplay/airport_layout.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/gameplay/scene_parts.h"
#include "content/mission_objects.h"
#include "content/models/cockpit_model.h"
#include "content/models/figure_models.h"
#include "content/models/vehicle_models.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform_math.h"

#include <glm/trigonometric.hpp>

#include <cmath>
#include <string>

namespace nq {

namespace {

// A key that places a camera at `at`, looking at `target`.
KeyframeTrack::Key look_key(float t, glm::vec3 at, glm::vec3 target) {
    return {t, at, euler_from_quat(look_rotation(target - at))};
}

SceneObject& moving_camera(Engine& e, const std::string& name, std::vector<KeyframeTrack::Key> keys) {
    SceneObject& cam = e.create(name);
    cam.hide();
    cam.add<Camera>().priority = airport::cut_scene_camera_priority;
    KeyframeTrack track;
    track.keys = std::move(keys);
    parts::keyframes(cam, std::move(track));
    return cam;
}

// A shown-with-its-parent camera that watches a fixed point.
void watching_camera(Engine& e, SceneObject& parent, glm::vec3 at, glm::vec3 target) {
    parts::camera(e, parent.name() + "_camera", &parent, at, target, airport::cut_scene_camera_priority);
}

// The stairs vehicle between a point 36 m behind the plane and the door, over `seconds`.
// The plane's left side, where its door is.
glm::vec3 stand_side(const LevelPose& plane) { return parts::left_of(plane.heading); }

SceneObject& stairs_drive(Engine& e, const std::string& name, const LevelPose& level1_stand, bool forward,
                          float seconds) {
    SceneObject& root = e.create(name);
    root.hide();
    SceneObject& truck = make_stand_vehicle(e, &root, "stairs_truck");
    // From a point 40 m off the plane's left side up to its door, facing the way it drives.
    const glm::vec3 side = stand_side(level1_stand);
    const glm::vec3 far = level1_stand.position + side * 40.0f;
    const glm::vec3 door = level1_stand.position + side * 4.5f;
    const float heading = level1_stand.heading + 90.0f;  // toward the plane's side
    const glm::vec3 facing{0.0f, forward ? heading : heading + 180.0f, 0.0f};
    KeyframeTrack t;
    t.keys = {{0.0f, forward ? far : door, facing}, {seconds, forward ? door : far, facing}};
    parts::keyframes(truck, std::move(t));
    watching_camera(e, root,
                    level1_stand.position + side * 26.0f + parts::ahead_of(level1_stand.heading) * 24.0f +
                        glm::vec3(0.0f, 6.0f, 0.0f),
                    level1_stand.position + side * 20.0f + glm::vec3(0.0f, 1.0f, 0.0f));
    return root;
}

// The world's cockpit under `parent`, with the pilot's eyes where the parent's camera looks from.
void cockpit_model(Engine& e, SceneObject& parent) { make_cockpit_interior(e, &parent, "cockpit_model"); }

}  // namespace

GameplayCutscenes build_gameplay_cutscenes(Engine& engine, const LevelLayouts& layouts) {
    GameplayCutscenes c;
    const LevelPose& stand = layouts.ground_start(LevelKind::WalkAndCutScene);
    const glm::vec3 at = stand.position;
    const glm::vec3 ahead = parts::ahead_of(stand.heading), side = stand_side(stand);
    const glm::vec3 plane = at + glm::vec3(0.0f, 2.0f, 0.0f);
    // The first camera circles in from ahead of the nose; the second looks along the door side.
    // The stand faces the terminal: the cameras ahead of the nose stay in front of its glass.
    c.cam1 = moving_camera(engine, "Level1Cam1Anim",
                           {look_key(0.0f, at + ahead * 40.0f - side * 45.0f + glm::vec3(0, 22, 0), plane),
                            look_key(5.0f, at + ahead * 30.0f + side * 40.0f + glm::vec3(0, 12, 0), plane)});
    c.cam2 = moving_camera(engine, "Level1Cam2Anim",
                           {look_key(0.0f, at + side * 28.0f + ahead * 25.0f + glm::vec3(0, 3, 0), plane),
                            look_key(7.0f, at + side * 28.0f - ahead * 25.0f + glm::vec3(0, 5, 0), plane)});
    c.vehicle_forward = stairs_drive(engine, "Level1VFrwdAnim", stand, true, 6.0f);
    c.vehicle_back = stairs_drive(engine, "Level1VbackAnim", stand, false, 5.0f);

    // The pilot, a robot like the player's, walks over from the terminal's side to the stairs.
    SceneObject& pilot = engine.create("Level1Character");
    pilot.hide();
    const glm::vec3 stairs_foot = at + side * 8.0f + ahead * 1.0f;
    const glm::vec3 walk_from = stairs_foot + ahead * 30.0f + side * 14.0f;
    SceneObject& figure = make_robot_pilot(engine, &pilot, "pilot_figure");
    figure.set_position(walk_from);
    make_robot_walk(figure,
                    add_waypoints(engine, "pilot_path",
                                  {walk_from - ahead * 14.0f, stairs_foot + ahead * 3.0f, stairs_foot}, &pilot));
    // Off the nose, clear of the terminal and its gate walkways.
    watching_camera(engine, pilot, at + ahead * 22.0f + side * 32.0f + glm::vec3(0.0f, 6.0f, 0.0f),
                    stairs_foot + ahead * 12.0f + glm::vec3(0.0f, 1.0f, 0.0f));
    c.character = pilot;

    // The first plane's cockpit, with its own start-up buttons.
    const glm::vec3 eyes{0.0f, cockpit_eye_height, 0.0f};
    const glm::vec3 over_the_panel{0.0f, cockpit_eye_height - 0.2f, 3.0f};
    SceneObject& interior =
        parts::place(engine, "Level1interior", nullptr, airport::level1_cockpit_set, 0.0f, glm::vec3(1.0f), false);
    cockpit_model(engine, interior);
    parts::camera(engine, "Level1interior_camera", &interior, airport::level1_cockpit_set + eyes,
                  airport::level1_cockpit_set + over_the_panel, airport::cockpit_camera_priority);
    SceneObject& controls = parts::canvas(engine, "InteriorCanvas", 10);
    controls.set_parent(&interior, false);
    c.interior_buttons = parts::startup_panel(engine, controls, "InteriorStartupPanel", "ENGINE START", "interior_");
    c.interior_buttons.panel->show();  // offered as soon as the cockpit is
    c.interior = interior;

    // The cockpit view of the other levels: the camera carries its own cockpit around it.
    SceneObject& cockpit_cam =
        parts::camera(engine, "interiorCamera", nullptr, airport::cockpit_set + eyes,
                      airport::cockpit_set + over_the_panel, airport::cockpit_camera_priority, false);
    SceneObject& set = engine.create("interior_cockpit", &cockpit_cam);
    set.set_position(airport::cockpit_set);
    set.set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    cockpit_model(engine, set);
    c.interior_camera = cockpit_cam;
    return c;
}

}  // namespace nq
