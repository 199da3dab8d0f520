// The objects of each level of both modes (each a parent holding its checkpoints, laid out from the
// level files), the start poses, the robot of the first level, and the tanker and pickup of the
// ground levels.
#include "content/gameplay/airport_layout.h"
#include "content/gameplay/checkpoint_guide.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/gameplay/goal_beacon.h"
#include "content/gameplay/scene_parts.h"
#include "content/gameplay/vehicle_input_gate.h"
#include "content/mission_objects.h"
#include "content/models/figure_models.h"
#include "content/models/vehicle_models.h"
#include "content/planes/plane_model.h"
#include "content/vehicle_objects.h"
#include "platform/core/mesh.h"
#include "platform/core/scene_object.h"
#include "platform/vehicles/chase_camera.h"

#include <glm/trigonometric.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace nq {

using parts::place;

namespace {

// The chase view of a start pose: behind and above, facing the same way.
LevelPose camera_behind(const LevelPose& p) {
    return {p.position - parts::ahead_of(p.heading) * 18.0f + glm::vec3(0.0f, 6.0f, 0.0f), p.heading};
}

const glm::vec4 ring_colour{1.0f, 0.80f, 0.15f, 1.0f};
const glm::vec4 pad_colour{1.0f, 0.85f, 0.20f, 0.55f};

// A ring to fly through, its opening facing along the flight path.
SceneObject& ring(Engine& e, SceneObject& level, int n, const CheckpointSpec& c) {
    static const auto torus = std::make_shared<const MeshData>(make_torus(1.0f, ring_tube_share, 40, 10));
    SceneObject& r = add_checkpoint_ring(e, c.position, c.heading, c.radius, &level);
    r.set_name("checkpoint_" + std::to_string(n));
    SceneObject& model = e.create("ring_model", &r);
    model.set_local_euler_angles({90.0f, 0.0f, 0.0f});  // the torus lies around its y axis
    model.set_local_scale(glm::vec3(c.radius));
    auto& m = model.add<MeshRenderer>();
    m.mesh = torus;
    m.material().color = ring_colour;
    m.material().unlit = true;
    m.casts_shadow = false;
    add_ring_beacon(e, r, c.radius);
    return r;
}

// A pad to drive or walk onto: a trigger box standing on the ground, marked on it.
SceneObject& pad(Engine& e, SceneObject& level, const std::string& name, const CheckpointSpec& c) {
    static const auto slab = std::make_shared<const MeshData>(make_box(glm::vec3(0.5f)));
    SceneObject& p = add_checkpoint_pad(e, c.position, c.size, &level);
    p.set_name(name);
    p.set_euler_angles({0.0f, c.heading, 0.0f});
    SceneObject& mark = e.create("pad_mark", &p);
    mark.set_local_position({0.0f, 0.06f, 0.0f});
    mark.set_local_scale({c.size.x, 0.1f, c.size.z});
    auto& m = mark.add<MeshRenderer>();
    m.mesh = slab;
    m.material().color = pad_colour;
    m.casts_shadow = false;
    add_pad_beacon(e, p, c.size);
    return p;
}

// A parked plane that the drivers must steer around: its fuselage is a hurdle.
SceneObject& parked_plane(Engine& e, const std::string& name, SceneObject& level, const PlaneRecord& model,
                          glm::vec3 at, float yaw) {
    SceneObject& plane = place(e, name, &level, at, yaw);
    make_plane(e, model, &plane, "model");
    add_hurdle(e, at, {2.6f, 3.5f, plane_shape(model).length}, yaw, &level).set_name(name + "_hull");
    return plane;
}

SceneObject& modelled_plane(Engine& e, const std::string& name, SceneObject& level, const PlaneRecord& model,
                            glm::vec3 at, float yaw) {
    SceneObject& plane = place(e, name, &level, at, yaw);
    make_plane(e, model, &plane, "model");
    return plane;
}

// A chase view of a ground vehicle or the robot; look_ahead in metres ahead of the target.
SceneObject& follow_camera(Engine& e, const std::string& name, SceneObject& target, glm::vec3 offset, int priority,
                           float look_ahead) {
    SceneObject& cam = parts::camera(e, name, nullptr, target.position() + offset, target.position(), priority, false);
    auto& rig = cam.add<ChaseCamera>();
    rig.target = target;
    rig.offset = offset;
    rig.look_ahead = look_ahead;
    return cam;
}

void set_pose(SceneObject& o, const LevelPose& p) {
    o.set_position(p.position);
    o.set_euler_angles({0.0f, p.heading, 0.0f});
}

// 1: the robot walks to the plane at the stand, then the plane taxis to the hold point.
void walk_level(Engine& e, SceneObject& level, const LevelLayouts& layouts, const LevelSpec& entry, GameplayLevels& L) {
    const LevelPose& stand = layouts.ground_start(entry.row.kind);
    L.robot_checkpoint = pad(e, level, "robot_checkpoint", entry.checkpoints[0]);
    const glm::vec3 behind = stand.position - parts::ahead_of(stand.heading) * 14.0f;
    SceneObject& tug = place(e, "PlaneVehicleBack", &level, behind, stand.heading);
    make_service_truck(e, 0, &tug, "model");
    L.plane_vehicle_back = tug;
    SceneObject& taxi_goal = pad(e, level, "levek1CheckPoint", entry.checkpoints[1]);
    taxi_goal.hide();
    L.level1_taxi_checkpoint = taxi_goal;
}

// A large plane leaves the apron and a truck backs away; the player parks in the hangar.
void hangar_level(Engine& e, SceneObject& level, const LevelLayouts& layouts, const LevelSpec& entry,
                  const PlaneList& planes, GameplayLevels& L) {
    const LevelPose& apron = layouts.ground_start(entry.row.kind);
    const glm::vec3 beside = apron.position + glm::vec3(-60.0f, 0.0f, 30.0f);  // off the way to the hangar
    L.level5_large_plane =
        modelled_plane(e, "level5LargePlane", level, plane_at(planes, 7), beside, apron.heading + 180.0f);
    L.level5_small_plane =
        modelled_plane(e, "level5SmallAirPlane", level, plane_at(planes, 1), beside, apron.heading + 180.0f);
    L.level5_small_plane->hide();
    const glm::vec3 truck_at = apron.position + glm::vec3(-30.0f, 0.0f, 10.0f);
    SceneObject& truck = place(e, "level5TruckBack", &level, truck_at, 180.0f);
    make_service_truck(e, 1, &truck, "model");
    KeyframeTrack away;
    away.keys = {{0.0f, truck_at, {0, 180, 0}}, {6.0f, truck_at + glm::vec3(0.0f, 0.0f, -60.0f), {0, 180, 0}}};
    parts::keyframes(truck, away);
    L.level5_truck_back = truck;
}

// The tanker drives from the depot to the thirsty plane's wing.
void refuelling_level(Engine& e, SceneObject& level, const LevelSpec& entry, const GameplayHud& hud,
                      const PlaneList& planes, GameplayLevels& L) {
    using namespace airport;
    const glm::vec3 fuel_point = entry.checkpoints[0].position;
    // The thirsty plane stands at its bay, nose to the terminal, its left wing over the pad.
    parked_plane(e, "refuel_plane", level, plane_at(planes, 4), fuel_point + glm::vec3(4.5f, 0.0f, 14.0f), 90.0f);
    SceneObject& tanker = make_ground_vehicle(e, "Level6Tanker", GroundVehicleKind::fuel_tanker, hud.vehicle_buttons);
    set_pose(tanker, *entry.vehicle);
    tanker.add<VehicleInputGate>().controls = hud.vehicle_controls;
    make_fuel_tanker(e, &tanker, "model");
    L.tanker = tanker;
    // Over the apron in front of the terminal (not over its roof, which would fill the view).
    L.level6_cam = parts::camera(e, "level6Cam", nullptr, fuel_point + glm::vec3(40.0f, 26.0f, 60.0f), fuel_point,
                                 intro_camera_priority, false);
    // High and far enough back to see over the nine-metre tanker to the road ahead.
    L.vehicle_cam = follow_camera(e, "VehicleCam", tanker, {0.0f, 6.0f, -16.0f}, vehicle_camera_priority, 18.0f);
}

// The pickup carries the cargo from the hall to the plane's door.
void cargo_level(Engine& e, SceneObject& level, const LevelSpec& entry, const GameplayHud& hud, const PlaneList& planes,
                 GameplayLevels& L) {
    using namespace airport;
    const glm::vec3 door = entry.checkpoints.back().position;
    // The cargo plane's rear door on its left side opens over the last pad.
    parked_plane(e, "cargo_plane", level, plane_at(planes, 6), door + glm::vec3(6.5f, 0.0f, 14.0f), 90.0f);
    SceneObject& pickup = make_ground_vehicle(e, "Level7PickUp", GroundVehicleKind::pickup, hud.vehicle_buttons);
    set_pose(pickup, *entry.vehicle);
    pickup.add<VehicleInputGate>().controls = hud.vehicle_controls;
    make_pickup(e, &pickup, "model");
    L.pickup = pickup;
    // The level's intro view: shown with the level's objects, hidden when the pickup is handed over.
    L.level7_cam =
        parts::camera(e, "level7Cam", &level, door + glm::vec3(60.0f, 30.0f, 60.0f), door, intro_camera_priority);
    L.level7_vehicle_cam =
        follow_camera(e, "level7VehicleCam", pickup, {0.0f, 4.5f, -11.0f}, vehicle_camera_priority, 12.0f);
}

void mode1_objects(Engine& e, const LevelLayouts& layouts, const GameplayHud& hud, const PlaneList& planes,
                   GameplayLevels& L) {
    for (int level = 1; level <= static_cast<int>(layouts.mode1.size()); ++level) {
        SceneObject& obj =
            place(e, "mode1Level_" + std::to_string(level), nullptr, glm::vec3(0.0f), 0.0f, glm::vec3(1.0f), false);
        obj.add<CheckpointGuide>();
        L.mode1.push_back(obj);
    }
    // The walk first, then the levels of rings and pads alone, then those with scenery of their
    // own: the order objects are made in is part of what a recorded session plays back.
    for (int pass = 0; pass < 3; ++pass) {
        for (int n = 1; n <= static_cast<int>(layouts.mode1.size()); ++n) {
            SceneObject& level = *L.mode1[static_cast<std::size_t>(n - 1)].get();
            const LevelSpec& entry = layouts.level(1, n);
            const LevelKind kind = entry.row.kind;
            const int turn = kind == LevelKind::WalkAndCutScene ? 0 : played_once(kind) ? 2 : 1;
            if (turn != pass) continue;
            if (kind == LevelKind::WalkAndCutScene) {
                walk_level(e, level, layouts, entry, L);
                continue;
            }
            int k = 0;
            for (const CheckpointSpec& c : entry.checkpoints) {
                if (starts_in_flight(kind))
                    ring(e, level, ++k, c);
                else
                    pad(e, level, "checkpoint_" + std::to_string(++k), c);
            }
            if (kind == LevelKind::HangarParking) hangar_level(e, level, layouts, entry, planes, L);
            if (kind == LevelKind::Refuelling) refuelling_level(e, level, entry, hud, planes, L);
            if (kind == LevelKind::Cargo) cargo_level(e, level, entry, hud, planes, L);
        }
    }

    // The robot pilot of the first level and its camera.
    const LevelPose& start = *layouts.first_level(LevelKind::WalkAndCutScene).vehicle;
    SceneObject& robot = make_robot_pilot(e, nullptr, "Robot");
    robot.set_position(start.position);
    robot.set_euler_angles({0.0f, start.heading, 0.0f});
    robot.hide();
    add_robot_walk(robot, hud.robot_walk);
    L.robot = robot;
    L.robot_camera =
        follow_camera(e, "RobotCamera", robot, {0.0f, 3.0f, -7.0f}, airport::vehicle_camera_priority, 5.0f);
}

void mode2_objects(Engine& e, const LevelLayouts& layouts, GameplayLevels& L) {
    for (int level = 1; level <= static_cast<int>(layouts.mode2.size()); ++level) {
        SceneObject& obj =
            place(e, "mode2Level_" + std::to_string(level), nullptr, glm::vec3(0.0f), 0.0f, glm::vec3(1.0f), false);
        obj.add<CheckpointGuide>();
        int n = 0;
        for (const CheckpointSpec& c : layouts.level(2, level).checkpoints) ring(e, obj, ++n, c);
        L.mode2.push_back(obj);
    }
}

void start_poses(Engine& e, const LevelLayouts& layouts, GameplayLevels& L) {
    auto marker = [&](const std::string& name, const LevelPose& p) -> ObjectHandle {
        return place(e, name, nullptr, p.position, p.heading);
    };
    for (int level = 1; level <= static_cast<int>(layouts.mode2.size()); ++level) {
        const LevelPose& p = *layouts.level(2, level).start;
        L.mode2_plane_pose.push_back(marker("mode2AirPlanePosition_" + std::to_string(level), p));
        L.mode2_camera_pose.push_back(marker("mode2CameraPosition_" + std::to_string(level), camera_behind(p)));
    }
    for (int k = 0; k < flight_pose_slots; ++k) {
        const LevelPose& p = layouts.flight_starts[static_cast<std::size_t>(k)];
        L.flight_plane_pose.push_back(marker("mode1AirPlanePosition_" + std::to_string(k), p));
        L.flight_camera_pose.push_back(marker("mode1CameraPosition_" + std::to_string(k), camera_behind(p)));
    }
    for (int k = 0; k < ground_pose_slots; ++k) {
        const LevelPose& p = layouts.ground_starts[static_cast<std::size_t>(k)];
        L.ground_plane_pose.push_back(marker("AirplaneDrivePosition_" + std::to_string(k), p));
        L.ground_camera_pose.push_back(marker("AirplaneDriveCameraPosition_" + std::to_string(k), camera_behind(p)));
    }
}

}  // namespace

GameplayLevels build_gameplay_levels(Engine& engine, const LevelLayouts& layouts, const GameplayHud& hud,
                                     const PlaneList& planes) {
    GameplayLevels levels;
    mode1_objects(engine, layouts, hud, planes, levels);
    mode2_objects(engine, layouts, levels);
    start_poses(engine, layouts, levels);
    build_level_finishes(engine, layouts, hud, levels);
    return levels;
}

}  // namespace nq
