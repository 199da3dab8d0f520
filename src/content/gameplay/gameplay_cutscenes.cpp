// The level-1 cut scene: two animated cameras over the boarded plane, the stairs vehicle driving
// up and back, the pilot walking over, and the cockpit it ends in. Also the cockpit camera the
// other levels look through while their start-up sequence is pending.
#include "content/gameplay/airport_layout.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/gameplay/scene_parts.h"
#include "content/mission_objects.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform_math.h"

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
SceneObject& stairs_drive(Engine& e, const std::string& name, glm::vec3 level1_stand, bool forward, float seconds) {
    SceneObject& root = e.create(name);
    root.hide();
    SceneObject& truck = e.create("stairs_truck", &root);
    truck.set_local_scale({2.4f, 2.4f, 6.0f});
    const glm::vec3 far = level1_stand + glm::vec3(-1.6f, 1.2f, -40.0f);
    const glm::vec3 door = level1_stand + glm::vec3(-1.6f, 1.2f, -4.4f);
    KeyframeTrack t;
    t.keys = {{0.0f, forward ? far : door, {0, 0, 0}}, {seconds, forward ? door : far, {0, 0, 0}}};
    parts::keyframes(truck, std::move(t));
    watching_camera(e, root, level1_stand + glm::vec3(-30.0f, 6.0f, -26.0f),
                    level1_stand + glm::vec3(-1.6f, 1.0f, -20.0f));
    return root;
}

void cockpit_model(Engine& e, SceneObject& parent) {
    const struct { const char* name; glm::vec3 at, size; } pieces[] = {
        {"instrument_panel", {0.0f, 0.9f, 1.2f}, {1.8f, 0.5f, 0.3f}},
        {"windscreen", {0.0f, 1.5f, 1.5f}, {1.9f, 0.8f, 0.05f}},
        {"seat_left", {-0.45f, 0.4f, 0.0f}, {0.55f, 0.9f, 0.6f}},
        {"seat_right", {0.45f, 0.4f, 0.0f}, {0.55f, 0.9f, 0.6f}},
        {"yoke", {-0.45f, 0.85f, 0.8f}, {0.35f, 0.2f, 0.05f}},
    };
    for (const auto& p : pieces) {
        SceneObject& o = e.create(p.name, &parent);
        o.set_local_position(p.at);
        o.set_local_scale(p.size);
    }
}

}  // namespace

GameplayCutscenes build_gameplay_cutscenes(Engine& engine, const LevelLayouts& layouts) {
    GameplayCutscenes c;
    const glm::vec3 level1_stand = layouts.ground_starts[0].position;
    const glm::vec3 plane = level1_stand + glm::vec3(0.0f, 2.0f, 0.0f);
    c.cam1 = moving_camera(engine, "Level1Cam1Anim",
                           {look_key(0.0f, level1_stand + glm::vec3(70.0f, 24.0f, -60.0f), plane),
                            look_key(5.0f, level1_stand + glm::vec3(45.0f, 12.0f, 30.0f), plane)});
    c.cam2 = moving_camera(engine, "Level1Cam2Anim",
                           {look_key(0.0f, level1_stand + glm::vec3(-30.0f, 3.0f, 25.0f), plane),
                            look_key(7.0f, level1_stand + glm::vec3(-30.0f, 5.0f, -25.0f), plane)});
    c.vehicle_forward = stairs_drive(engine, "Level1VFrwdAnim", level1_stand, true, 6.0f);
    c.vehicle_back = stairs_drive(engine, "Level1VbackAnim", level1_stand, false, 5.0f);

    // The pilot, a robot like the player's, walks over from the terminal side to the stairs.
    SceneObject& pilot = engine.create("Level1Character");
    pilot.hide();
    const glm::vec3 stairs_foot = level1_stand + glm::vec3(-1.0f, 0.0f, -7.0f);
    const glm::vec3 walk_from = stairs_foot + glm::vec3(30.0f, 0.0f, -18.0f);
    SceneObject& figure = engine.create("pilot_figure", &pilot);
    figure.set_position(walk_from);
    SceneObject& body = engine.create("body", &figure);
    body.set_local_position({0.0f, 0.9f, 0.0f});
    body.set_local_scale({0.6f, 1.8f, 0.4f});
    make_robot_walk(figure, add_waypoints(engine, "pilot_path", {walk_from + glm::vec3(-14.0f, 0.0f, 4.0f),
                                                                 stairs_foot + glm::vec3(3.0f, 0.0f, -1.0f),
                                                                 stairs_foot},
                                          &pilot));
    watching_camera(engine, pilot, level1_stand + glm::vec3(60.0f, 8.0f, -40.0f),
                    level1_stand + glm::vec3(20.0f, 1.0f, -16.0f));
    c.character = pilot;

    // The first plane's cockpit, with its own start-up buttons.
    SceneObject& interior =
        parts::place(engine, "Level1interior", nullptr, airport::level1_cockpit_set, 0.0f, glm::vec3(1.0f), false);
    cockpit_model(engine, interior);
    parts::camera(engine, "Level1interior_camera", &interior,
                  airport::level1_cockpit_set + glm::vec3(-0.45f, 1.25f, -0.1f),
                  airport::level1_cockpit_set + glm::vec3(-0.3f, 1.0f, 3.0f), airport::cockpit_camera_priority);
    SceneObject& controls = parts::canvas(engine, "InteriorCanvas", 10);
    controls.set_parent(&interior, false);
    c.interior_buttons = parts::startup_panel(engine, controls, "InteriorStartupPanel", "ENGINE START", "interior_");
    c.interior_buttons.panel->show();   // offered as soon as the cockpit is
    c.interior = interior;

    // The cockpit view of the other levels: the camera carries its own cockpit around it.
    SceneObject& cockpit_cam = parts::camera(engine, "interiorCamera", nullptr,
                                             airport::cockpit_set + glm::vec3(-0.45f, 1.25f, -0.1f),
                                             airport::cockpit_set + glm::vec3(-0.3f, 1.0f, 3.0f),
                                             airport::cockpit_camera_priority, false);
    SceneObject& set = engine.create("interior_cockpit", &cockpit_cam);
    set.set_position(airport::cockpit_set);
    set.set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    cockpit_model(engine, set);
    c.interior_camera = cockpit_cam;
    return c;
}

}  // namespace nq
