// The ten planes of the hangar, each in every role the session switches: flyable from the flight
// joystick and throttle bar, with its follow camera rig; taxiable from the taxi buttons, with its
// camera rig; the landing roll-out; the fly-away that closes a flight; and the plane parked at the
// level-1 stand with its stairs vehicle.
#include "content/gameplay/airport_layout.h"
#include "content/gameplay/drive_buttons_switch.h"
#include "content/gameplay/fly_away_start.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/gameplay/scene_parts.h"
#include "content/mission_objects.h"
#include "content/vehicle_objects.h"
#include "platform/core/mesh.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform_math.h"
#include "platform/vehicles/chase_camera.h"
#include "platform/vehicles/flight_model.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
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

// A box-and-wings plane under `parent`, nose along +z, wheels `wheels_y` below the parent's origin.
void make_plane_model(Engine& e, SceneObject& parent, const PlaneStyle& s, float wheels_y = 0.0f) {
    SceneObject& model = e.create(std::string("model_") + s.name, &parent);
    model.set_local_position({0.0f, wheels_y, 0.0f});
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

// The wing as a body of its own under a plane whose origin is `gear` above its wheels.
ObjectHandle wing_part(Engine& e, SceneObject& plane, const PlaneStyle& s, float gear) {
    SceneObject& wing = e.create("wing_body", &plane);
    wing.set_local_position({0.0f, s.height * 0.5f - gear, s.length * 0.05f});
    return wing;
}

void effects(Engine& e, SceneObject& vehicle) {
    e.create("blastParticle", &vehicle).add<ParticleEffect>().kind = ParticleKind::explosion;
    e.create("starParticle", &vehicle).add<ParticleEffect>().kind = ParticleKind::sparkle;
}

glm::vec3 forward_of(float heading) {
    return {std::sin(glm::radians(heading)), 0.0f, std::cos(glm::radians(heading))};
}

// The landing: down the last stretch of the glide path to the touchdown zone, the roll-out, then off
// the runway onto the link where the parking levels hand the taxiable plane over, 12 s in.
KeyframeTrack landing_roll_out(const LevelLayouts& layouts, float gear) {
    const LevelPose& exit = layouts.ground_starts[1];
    const glm::vec3 threshold{0.0f, 0.0f, airport::runway_south};
    const glm::vec3 turn_off = exit.position - forward_of(exit.heading) * 30.0f;
    const glm::vec3 up{0.0f, gear, 0.0f};
    KeyframeTrack t;
    t.keys = {
        {0.0f, threshold + glm::vec3(0.0f, 40.0f, -420.0f) + up, {-3.0f, 0.0f, 0.0f}},
        {4.0f, threshold + glm::vec3(0.0f, 0.3f, 120.0f) + up, {-5.0f, 0.0f, 0.0f}},
        {9.0f, glm::vec3(0.0f, 0.0f, turn_off.z) + up, {0.0f, 0.0f, 0.0f}},
        {12.0f, exit.position + up, {0.0f, exit.heading, 0.0f}},
    };
    return t;
}

// Three balloons that rise ahead of the plane as it flies off.
void balloons(Engine& e, SceneObject& root, const std::string& n, std::array<ObjectHandle, 3>& out) {
    const glm::vec4 colours[] = {{0.95f, 0.25f, 0.25f, 1}, {0.25f, 0.55f, 0.95f, 1}, {0.98f, 0.82f, 0.20f, 1}};
    static const auto mesh = std::make_shared<const MeshData>(make_sphere(4.0f, 16, 10));
    for (int k = 0; k < 3; ++k) {
        SceneObject& b = e.create("baloon" + std::to_string(k + 1) + "_" + n, &root);
        const glm::vec3 at{-30.0f + 30.0f * static_cast<float>(k), 10.0f, 260.0f + 40.0f * static_cast<float>(k)};
        b.set_local_position(at);
        auto& r = b.add<MeshRenderer>();
        r.mesh = mesh;
        r.material().color = colours[k];
        KeyframeTrack rise;
        rise.keys = {{0.0f, at, {0, 0, 0}}, {8.0f, at + glm::vec3(0.0f, 90.0f, 0.0f), {0, 0, 0}}};
        parts::keyframes(b, rise);
        b.hide();   // the plane's mover shows them
        out[static_cast<std::size_t>(k)] = b;
    }
}

}  // namespace

GameplayPlanes build_gameplay_planes(Engine& engine, const GameplayHud& hud, const LevelLayouts& layouts) {
    using namespace airport;
    using parts::place;
    GameplayPlanes p;
    const FlightControlWidgets flight{hud.flight_joystick, hud.throttle_bar};
    for (int i = 0; i < gameplay_plane_count; ++i) {
        const PlaneStyle& style = plane_styles[static_cast<std::size_t>(i)];
        const float gear = plane_params(i).gear_height;
        const std::string n = std::to_string(i);

        SceneObject& fly = make_flying_plane(engine, "AirPlaneFly_" + n, i, flight);
        fly.set_position(layouts.flight_starts[0].position + glm::vec3(0.0f, gear, 0.0f));
        make_plane_model(engine, fly, style, -gear);
        effects(engine, fly);
        p.fly_wing.push_back(wing_part(engine, fly, style, gear));
        fly.hide();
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

        SceneObject& drive = make_taxiing_plane(engine, "AirplaneDrive_" + n, i, hud.taxi_buttons);
        // The first level taxis from its own copy of the taxi buttons.
        drive.add<DriveButtonsSwitch>().sets = {hud.taxi_buttons, hud.level1_taxi_buttons};
        const LevelPose& stand = layouts.ground_starts[0];
        drive.set_position(stand.position + glm::vec3(0.0f, gear, 0.0f));
        drive.set_euler_angles({0.0f, stand.heading, 0.0f});
        make_plane_model(engine, drive, style, -gear);
        effects(engine, drive);
        p.drive_wing.push_back(wing_part(engine, drive, style, gear));
        drive.hide();
        p.drive.push_back(drive);
        SceneObject& drive_rig = place(engine, "AirplaneDriveCameraParent_" + n, nullptr, stand.position, 0.0f,
                                       glm::vec3(1.0f), false);
        SceneObject& drive_cam = parts::camera(engine, "AirplaneDriveCamera_" + n, &drive_rig,
                                               stand.position + glm::vec3(16.0f, 5.0f, 0.0f), stand.position,
                                               player_camera_priority);
        auto& taxi_follow = drive_cam.add<ChaseCamera>();   // follows from its first frame shown
        taxi_follow.target = drive;
        taxi_follow.offset = {0.0f, 5.0f + style.height, -16.0f - style.length};
        taxi_follow.look_ahead = 10.0f;
        p.drive_camera_rig.push_back(drive_rig);
        p.drive_camera.push_back(drive_cam);

        SceneObject& landing = engine.create("AirPlaneLandCutScene_" + n);
        landing.hide();
        SceneObject& landing_plane = engine.create("landing_plane", &landing);
        make_plane_model(engine, landing_plane, style, -gear);
        parts::keyframes(landing_plane, landing_roll_out(layouts, gear));
        SceneObject& landing_cam = parts::camera(engine, "landing_camera", &landing,
                                                 {-70.0f, 14.0f, runway_south + 100.0f},
                                                 {0.0f, 0.0f, runway_south + 200.0f}, intro_camera_priority);
        auto& watch = landing_cam.add<ChaseCamera>();
        watch.target = landing_plane;
        watch.offset = {-40.0f, 10.0f, -30.0f};
        watch.look_ahead = 0.0f;
        p.land_cut_scene.push_back(landing);

        // The fly-away: from where the flight ended, straight ahead and up, watched from alongside.
        SceneObject& away = engine.create("FlyAwayCutScene_" + n);
        away.add<FlyAwayStart>().from = fly;
        SceneObject& target = engine.create("fly_away_target", &away);
        target.set_local_position({0.0f, 160.0f, 2400.0f});
        SceneObject& away_plane = engine.create("fly_away_plane", &away);
        make_plane_model(engine, away_plane, style, -gear);
        PlaneMove& mover = make_plane_move(away_plane, target, plane_params(i).cruise_speed);
        std::array<ObjectHandle, 3> b;
        balloons(engine, away, n, b);
        mover.baloon1 = b[0];
        mover.baloon2 = b[1];
        mover.baloon3 = b[2];
        SceneObject& away_cam = parts::camera(engine, "fly_away_camera", &away, {30.0f, 8.0f, -40.0f}, {0, 0, 0},
                                              cut_scene_camera_priority);
        auto& side = away_cam.add<ChaseCamera>();
        side.target = away_plane;
        side.offset = {-18.0f - style.span, 4.0f, -10.0f - style.length};
        side.look_ahead = 0.0f;
        side.follow_time = 1.2f;
        away.hide();
        p.fly_away_cut_scene.push_back(away);

        SceneObject& parked = place(engine, "Level1StaticPlane_" + n, nullptr, stand.position, stand.heading,
                                    glm::vec3(1.0f), false);
        make_plane_model(engine, parked, style);
        // The stairs vehicle stands at the door on the plane's left side; it shows with the plane.
        SceneObject& stairs = engine.create("LevelVehicleStand_" + n, &parked);
        stairs.set_local_position({-style.height * 0.9f - 2.0f, 0.0f, style.length * 0.2f});
        stairs.set_local_euler_angles({0.0f, 90.0f, 0.0f});
        part(engine, "stairs_truck", stairs, {0.0f, 1.2f, 0.0f}, {2.4f, 2.4f, 6.0f});
        p.static_plane.push_back(parked);
        p.vehicle_stand.push_back(stairs);
    }
    return p;
}

glm::vec3 plane_hull(int index) {
    const PlaneStyle& s = plane_styles[static_cast<std::size_t>(std::clamp(index, 0, gameplay_plane_count - 1))];
    // The tail cone tapers up from the fuselage's underside, so the box stops short of it.
    return {s.height * 0.45f, s.height * 0.45f, s.length * 0.8f};
}

glm::vec3 plane_wing(int index) {
    const PlaneStyle& s = plane_styles[static_cast<std::size_t>(std::clamp(index, 0, gameplay_plane_count - 1))];
    return {s.span, s.height * 0.1f, s.length * 0.16f};
}

}  // namespace nq
