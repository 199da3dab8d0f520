// The ten planes of the hangar, each in every role the session switches: flyable with its follow
// camera rig, taxiable with its camera rig, the landing roll-out of the parking levels, and the
// plane parked at the level-1 stand with its stairs vehicle.
#include "content/gameplay/airport_layout.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/gameplay/scene_parts.h"
#include "platform/core/scene_object.h"
#include "platform/vehicles/chase_camera.h"

#include <array>
#include <string>

namespace nq {

namespace {

// What tells the planes apart: size in metres, engine layout and colours (for the renderer).
struct PlaneStyle {
    const char* name;
    float length, span, height;
    int engines;   // 1: a nose propeller; 2 or 4: under the wings
    glm::vec4 body, trim;
};

const std::array<PlaneStyle, gameplay_plane_count> plane_styles{{
    {"robin", 8.0f, 10.0f, 2.6f, 1, {0.95f, 0.95f, 0.95f, 1}, {0.85f, 0.15f, 0.15f, 1}},
    {"kestrel", 8.5f, 11.0f, 2.7f, 1, {0.98f, 0.80f, 0.10f, 1}, {0.10f, 0.10f, 0.10f, 1}},
    {"heron", 9.0f, 12.5f, 3.0f, 1, {0.20f, 0.55f, 0.30f, 1}, {0.95f, 0.95f, 0.90f, 1}},
    {"swift", 7.5f, 9.0f, 2.4f, 1, {0.15f, 0.40f, 0.85f, 1}, {0.95f, 0.95f, 0.95f, 1}},
    {"gannet", 12.0f, 15.0f, 3.6f, 2, {0.60f, 0.62f, 0.66f, 1}, {0.95f, 0.50f, 0.10f, 1}},
    {"osprey", 13.0f, 16.0f, 3.8f, 2, {0.10f, 0.16f, 0.35f, 1}, {0.80f, 0.82f, 0.85f, 1}},
    {"albatross", 15.0f, 20.0f, 4.2f, 2, {0.96f, 0.96f, 0.98f, 1}, {0.15f, 0.35f, 0.75f, 1}},
    {"falcon", 14.0f, 11.0f, 3.4f, 2, {0.08f, 0.08f, 0.10f, 1}, {0.85f, 0.68f, 0.20f, 1}},
    {"condor", 18.0f, 16.0f, 4.6f, 2, {0.80f, 0.12f, 0.12f, 1}, {0.96f, 0.96f, 0.96f, 1}},
    {"skylark", 24.0f, 22.0f, 6.0f, 4, {0.96f, 0.97f, 0.98f, 1}, {0.10f, 0.55f, 0.55f, 1}},
}};

SceneObject& part(Engine& e, const std::string& name, SceneObject& parent, glm::vec3 local, glm::vec3 size) {
    SceneObject& p = e.create(name, &parent);
    p.set_local_position(local);
    p.set_local_scale(size);
    return p;
}

// A box-and-wings plane under `parent`, nose along +z, wheels on the parent's origin.
void make_plane_model(Engine& e, SceneObject& parent, const PlaneStyle& s) {
    SceneObject& model = e.create(std::string("model_") + s.name, &parent);
    const float body = s.height * 0.45f;
    const float mid = s.height * 0.5f;
    part(e, "fuselage", model, {0.0f, mid, 0.0f}, {body, body, s.length});
    part(e, "wing", model, {0.0f, mid, s.length * 0.05f}, {s.span, body * 0.18f, s.length * 0.16f});
    part(e, "tailplane", model, {0.0f, mid + body * 0.2f, -s.length * 0.44f},
         {s.span * 0.36f, body * 0.12f, s.length * 0.1f});
    part(e, "fin", model, {0.0f, mid + body * 0.8f, -s.length * 0.44f}, {body * 0.12f, body * 1.3f, s.length * 0.12f});
    part(e, "cockpit_glass", model, {0.0f, mid + body * 0.45f, s.length * 0.28f},
         {body * 0.8f, body * 0.4f, s.length * 0.12f});
    if (s.engines == 1) {
        part(e, "propeller", model, {0.0f, mid, s.length * 0.52f}, {s.height * 0.8f, s.height * 0.8f, 0.1f});
    } else {
        for (int i = 0; i < s.engines; ++i) {
            const float side = (i % 2 == 0 ? -1.0f : 1.0f) * s.span * (i < 2 ? 0.22f : 0.38f);
            part(e, "engine", model, {side, mid - body * 0.3f, s.length * 0.12f},
                 {body * 0.4f, body * 0.4f, s.length * 0.16f});
        }
    }
    part(e, "wheels", model, {0.0f, 0.3f, 0.0f}, {s.span * 0.25f, 0.6f, s.length * 0.5f});
}

// The landing of the parking levels: touchdown to the north, roll-out, off the runway onto the
// link where the taxiable plane is handed over 12 s in.
KeyframeTrack landing_roll_out() {
    using namespace airport;
    KeyframeTrack t;
    t.keys = {
        {0.0f, {0.0f, 40.0f, runway_south - 420.0f}, {-3.0f, 0.0f, 0.0f}},
        {4.0f, {0.0f, 0.5f, runway_south + 120.0f}, {-5.0f, 0.0f, 0.0f}},
        {9.0f, {0.0f, 0.0f, runway_north - 260.0f}, {0.0f, 0.0f, 0.0f}},
        {12.0f, {taxiway_x * 0.5f, 0.0f, runway_north - 100.0f}, {0.0f, 90.0f, 0.0f}},
    };
    return t;
}

}  // namespace

GameplayPlanes build_gameplay_planes(Engine& engine) {
    using namespace airport;
    using parts::place;
    GameplayPlanes p;
    for (int i = 0; i < gameplay_plane_count; ++i) {
        const PlaneStyle& style = plane_styles[static_cast<std::size_t>(i)];
        const std::string n = std::to_string(i);

        SceneObject& fly = place(engine, "AirPlaneFly_" + n, nullptr, {0.0f, 0.0f, runway_south + 60.0f}, 0.0f,
                                 glm::vec3(1.0f), false);
        make_plane_model(engine, fly, style);
        p.fly.push_back(fly);
        SceneObject& fly_rig = place(engine, "AirPlaneCameraParent_" + n, nullptr, fly.position(), 0.0f,
                                     glm::vec3(1.0f), false);
        SceneObject& fly_cam = parts::camera(engine, "AirPlaneCamera_" + n, &fly_rig,
                                             fly.position() + glm::vec3(0.0f, 6.0f, -18.0f), fly.position(),
                                             player_camera_priority);
        auto& follow = fly_cam.add<ChaseCamera>();
        follow.target = fly;
        follow.set_enabled(false);   // the session enables it when it hands the plane over
        p.fly_camera_rig.push_back(fly_rig);
        p.fly_camera.push_back(fly_cam);

        SceneObject& drive = place(engine, "AirplaneDrive_" + n, nullptr, level1_stand, -90.0f, glm::vec3(1.0f), false);
        make_plane_model(engine, drive, style);
        p.drive.push_back(drive);
        SceneObject& drive_rig = place(engine, "AirplaneDriveCameraParent_" + n, nullptr, level1_stand, 0.0f,
                                       glm::vec3(1.0f), false);
        SceneObject& drive_cam = parts::camera(engine, "AirplaneDriveCamera_" + n, &drive_rig,
                                               level1_stand + glm::vec3(16.0f, 5.0f, 0.0f), level1_stand,
                                               player_camera_priority);
        auto& taxi_follow = drive_cam.add<ChaseCamera>();   // follows from its first frame shown
        taxi_follow.target = drive;
        taxi_follow.offset = {0.0f, 5.0f, -16.0f};
        taxi_follow.look_ahead = 10.0f;
        p.drive_camera_rig.push_back(drive_rig);
        p.drive_camera.push_back(drive_cam);

        SceneObject& landing = engine.create("AirPlaneLandCutScene_" + n);
        landing.hide();
        SceneObject& landing_plane = engine.create("landing_plane", &landing);
        make_plane_model(engine, landing_plane, style);
        parts::keyframes(landing_plane, landing_roll_out());
        parts::camera(engine, "landing_camera", &landing, {-70.0f, 14.0f, runway_north - 520.0f},
                      {0.0f, 0.0f, runway_north - 300.0f}, intro_camera_priority);
        p.land_cut_scene.push_back(landing);

        SceneObject& parked = place(engine, "Level1StaticPlane_" + n, nullptr, level1_stand, -90.0f, glm::vec3(1.0f),
                                    false);
        make_plane_model(engine, parked, style);
        // The stairs vehicle stands at the door on the plane's left side; it shows with the plane.
        SceneObject& stand = engine.create("LevelVehicleStand_" + n, &parked);
        stand.set_local_position({-style.height * 0.9f - 2.0f, 0.0f, style.length * 0.2f});
        stand.set_local_euler_angles({0.0f, 90.0f, 0.0f});
        part(engine, "stairs_truck", stand, {0.0f, 1.2f, 0.0f}, {2.4f, 2.4f, 6.0f});
        p.static_plane.push_back(parked);
        p.vehicle_stand.push_back(stand);
    }
    return p;
}

}  // namespace nq
