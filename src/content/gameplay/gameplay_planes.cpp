// The planes of the hangar, each in every role the session switches: flyable from the flight
// joystick and throttle bar, with its follow camera rig; taxiable from the taxi buttons, with its
// camera rig; the landing roll-out; the fly-away that closes a flight; and the plane parked at the
// level-1 stand with its stairs vehicle.
#include "content/gameplay/airport_layout.h"
#include "content/gameplay/drive_buttons_switch.h"
#include "content/gameplay/fly_away_start.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/gameplay/prop_spin.h"
#include "content/gameplay/scene_parts.h"
#include "content/mission_objects.h"
#include "content/planes/plane_model.h"
#include "content/models/vehicle_models.h"
#include "content/vehicle_objects.h"
#include "platform/core/mesh.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform_math.h"
#include "platform/vehicles/chase_camera.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace nq {

namespace {

// The world's model of `plane` under `parent`, its wheels `wheels_y` below the parent's origin,
// its propellers turning with `powered_by` (the cut scenes' planes run at full power; a parked plane's
// stand still).
enum class Props {
    still,
    full_power,
    powered
};
void plane_model(Engine& e, SceneObject& parent, const PlaneRecord& plane, float wheels_y = 0.0f,
                 Props props = Props::full_power, SceneObject* powered_by = nullptr) {
    SceneObject& model = make_plane(e, plane, &parent, "model");
    model.set_local_position({0.0f, wheels_y, 0.0f});
    if (props == Props::still) return;
    for (SceneObject* prop : plane_props(model)) {
        auto& spin = prop->add<PropSpin>();
        if (powered_by) spin.plane = powered_by;
    }
}

// The wing as a body of its own, at the fuselage's axis (the flying plane's origin).
ObjectHandle wing_part(Engine& e, SceneObject& plane) {
    SceneObject& wing = e.create("wing_body", &plane);
    wing.set_local_position({0.0f, 0.0f, 0.0f});
    return wing;
}

void effects(Engine& e, SceneObject& vehicle) {
    e.create("blastParticle", &vehicle).add<ParticleEffect>().kind = ParticleKind::explosion;
    e.create("starParticle", &vehicle).add<ParticleEffect>().kind = ParticleKind::sparkle;
}

// The landing: from the last ring of the approach down to the touchdown zone, the roll-out, then off
// the runway onto the link where the parking levels hand the taxiable plane over, 12 s in.
KeyframeTrack landing_roll_out(const LevelLayouts& layouts, float gear) {
    const CheckpointSpec& final_ring = layouts.first_level(LevelKind::Landing).checkpoints.back();
    const LevelPose& exit = layouts.ground_start(LevelKind::Parking);
    const glm::vec3 along = parts::ahead_of(final_ring.heading);
    const glm::vec3 from = final_ring.position;
    glm::vec3 touchdown = from + along * (from.y / std::tan(glm::radians(4.0f)));
    touchdown.y = 0.0f;
    // Where the runway passes the exit, less the turn's radius.
    glm::vec3 turn_off = from + along * (glm::dot(exit.position - from, along) - 30.0f);
    turn_off.y = 0.0f;
    const glm::vec3 up{0.0f, gear, 0.0f};
    const float heading = final_ring.heading;
    KeyframeTrack t;
    t.keys = {
        {0.0f, from + up, {-3.0f, heading, 0.0f}},
        {4.0f, touchdown + up, {-5.0f, heading, 0.0f}},
        {9.0f, turn_off + up, {0.0f, heading, 0.0f}},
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
        b.hide();  // the plane's mover shows them
        out[static_cast<std::size_t>(k)] = b;
    }
}

}  // namespace

GameplayPlanes build_gameplay_planes(Engine& engine, const GameplayHud& hud, const LevelLayouts& layouts,
                                     const PlaneList& planes) {
    using namespace airport;
    using parts::place;
    GameplayPlanes p;
    p.records = planes;
    prepare_plane_models(planes);
    const FlightControlWidgets flight{hud.flight_joystick, hud.throttle_bar, hud.airspeed_text};
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const PlaneRecord& plane = planes[i];
        const PlaneShape& style = plane_shape(plane);
        const float gear = plane.flight.gear_height;
        const std::string n = std::to_string(i);

        SceneObject& fly = make_flying_plane(engine, "AirPlaneFly_" + n, plane, flight);
        fly.set_position(layouts.flight_starts[0].position + glm::vec3(0.0f, gear, 0.0f));
        plane_model(engine, fly, plane, -gear, Props::powered, &fly);
        effects(engine, fly);
        p.fly_wing.push_back(wing_part(engine, fly));
        fly.hide();
        p.fly.push_back(fly);
        SceneObject& fly_rig =
            place(engine, "AirPlaneCameraParent_" + n, nullptr, fly.position(), 0.0f, glm::vec3(1.0f), false);
        SceneObject& fly_cam =
            parts::camera(engine, "AirPlaneCamera_" + n, &fly_rig, fly.position() + glm::vec3(0.0f, 6.0f, -18.0f),
                          fly.position(), player_camera_priority);
        auto& follow = fly_cam.add<ChaseCamera>();
        follow.target = fly;
        // Farther back and higher for the longer planes: each fills about the same share of the view.
        follow.offset = {0.0f, 5.0f + style.length * 0.15f, -12.0f - style.length * 0.8f};
        // Aimed far along the nose: what sits in the middle of the view is what the plane flies at,
        // not a point above its path.
        follow.look_ahead = 120.0f;
        follow.set_enabled(false);  // the session enables it when it hands the plane over
        p.fly_camera_rig.push_back(fly_rig);
        p.fly_camera.push_back(fly_cam);

        SceneObject& drive = make_taxiing_plane(engine, "AirplaneDrive_" + n, plane, hud.taxi_buttons);
        // The first level taxis from its own copy of the taxi buttons.
        drive.add<DriveButtonsSwitch>().sets = {hud.taxi_buttons, hud.level1_taxi_buttons};
        const LevelPose& stand = layouts.ground_start(LevelKind::WalkAndCutScene);
        drive.set_position(stand.position + glm::vec3(0.0f, gear, 0.0f));
        drive.set_euler_angles({0.0f, stand.heading, 0.0f});
        plane_model(engine, drive, plane, -gear, Props::powered, &drive);
        effects(engine, drive);
        p.drive_wing.push_back(wing_part(engine, drive));
        drive.hide();
        p.drive.push_back(drive);
        SceneObject& drive_rig =
            place(engine, "AirplaneDriveCameraParent_" + n, nullptr, stand.position, 0.0f, glm::vec3(1.0f), false);
        SceneObject& drive_cam =
            parts::camera(engine, "AirplaneDriveCamera_" + n, &drive_rig, stand.position + glm::vec3(16.0f, 5.0f, 0.0f),
                          stand.position, player_camera_priority);
        auto& taxi_follow = drive_cam.add<ChaseCamera>();  // follows from its first frame shown
        taxi_follow.target = drive;
        taxi_follow.offset = {0.0f, 6.0f, -16.0f - style.length};
        taxi_follow.look_ahead = 10.0f;
        // Close behind in a turn: on the ground the heading is what the player steers by.
        taxi_follow.follow_time = 0.08f;
        taxi_follow.look_time = 0.06f;
        p.drive_camera_rig.push_back(drive_rig);
        p.drive_camera.push_back(drive_cam);

        SceneObject& landing = engine.create("AirPlaneLandCutScene_" + n);
        landing.hide();
        SceneObject& landing_plane = engine.create("landing_plane", &landing);
        plane_model(engine, landing_plane, plane, -gear);
        parts::keyframes(landing_plane, landing_roll_out(layouts, gear));
        const glm::vec3 final_ring = layouts.first_level(LevelKind::Landing).checkpoints.back().position;
        SceneObject& landing_cam =
            parts::camera(engine, "landing_camera", &landing, final_ring + glm::vec3(-60.0f, 0.0f, -30.0f), final_ring,
                          intro_camera_priority);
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
        plane_model(engine, away_plane, plane, -gear);
        PlaneMove& mover = make_plane_move(away_plane, target, flight_params(plane.flight).cruise_speed);
        std::array<ObjectHandle, 3> b;
        balloons(engine, away, n, b);
        mover.baloon1 = b[0];
        mover.baloon2 = b[1];
        mover.baloon3 = b[2];
        SceneObject& away_cam = parts::camera(engine, "fly_away_camera", &away, {30.0f, 8.0f, -40.0f}, {0, 0, 0},
                                              cut_scene_camera_priority);
        auto& side = away_cam.add<ChaseCamera>();
        side.target = away_plane;
        side.offset = {-18.0f - style.wingspan, 4.0f, -10.0f - style.length};
        side.look_ahead = 0.0f;
        side.follow_time = 1.2f;
        away.hide();
        p.fly_away_cut_scene.push_back(away);

        SceneObject& parked =
            place(engine, "Level1StaticPlane_" + n, nullptr, stand.position, stand.heading, glm::vec3(1.0f), false);
        plane_model(engine, parked, plane, 0.0f, Props::still);
        // The stairs vehicle stands at the door on the plane's left side, facing it; it shows with the plane.
        SceneObject& stairs = engine.create("LevelVehicleStand_" + n, &parked);
        stairs.set_local_position({4.5f, 0.0f, style.length * 0.2f});
        stairs.set_local_euler_angles({0.0f, -90.0f, 0.0f});
        make_stand_vehicle(engine, &stairs, "stairs_truck");
        p.static_plane.push_back(parked);
        p.vehicle_stand.push_back(stairs);
    }
    return p;
}

glm::vec3 plane_hull(const PlaneRecord& plane) {
    const PlaneShape& m = plane_shape(plane);
    // The fuselage; the box stops short of the tail cone, which tapers up from the underside.
    const float round = std::clamp(m.length * 0.12f, 1.0f, 2.2f);
    return {round, round, m.length * 0.8f};
}

glm::vec3 plane_wing(const PlaneRecord& plane) {
    const PlaneShape& m = plane_shape(plane);
    return {m.wingspan, 0.3f, std::max(m.length * 0.15f, 1.2f)};
}

PlanePart plane_tail(const PlaneRecord& plane) {
    const PlaneShape& m = plane_shape(plane);
    const float round = plane_hull(plane).y;
    // From the fuselage's underside to the top of the fin, over the last sixth of the length.
    const float bottom = -0.5f * round;
    const float top = std::max(m.height - plane.flight.gear_height, 0.5f * round + 0.5f);
    const float depth = std::max(m.length / 6.0f, 1.0f);
    return {{std::max(0.4f * m.wingspan, round), top - bottom, depth},
            {0.0f, 0.5f * (top + bottom), -0.5f * m.length + 0.5f * depth}};
}

}  // namespace nq
