// The objects of each level of both modes (each a parent holding its checkpoints), the start
// poses, the robot of the first level, and the tanker and pickup of the ground levels.
#include "content/gameplay/airport_layout.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/gameplay/scene_parts.h"
#include "platform/core/scene_object.h"
#include "platform/vehicles/chase_camera.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace nq {

using parts::place;

namespace {

struct Pose {
    glm::vec3 position;
    float yaw;   // degrees
};

// Mirrors a pose laid out for the south end onto the north end of the runway.
Pose from_north(Pose p) { return {{-p.position.x, p.position.y, -p.position.z}, p.yaw + 180.0f}; }

glm::vec3 forward_of(float yaw) { return {std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw))}; }

// The chase view of a start pose: behind and above, facing the same way.
Pose camera_behind(const Pose& p) { return {p.position - forward_of(p.yaw) * 18.0f + glm::vec3(0, 6, 0), p.yaw}; }

// A ring to fly through, facing along the flight path; `diameter` in metres.
void ring(Engine& e, SceneObject& level, int n, const Pose& p, float diameter) {
    SceneObject& c = place(e, "checkpoint_" + std::to_string(n), &level, p.position, p.yaw,
                           {diameter, diameter, 2.0f});
    c.set_tag("checkpoint");
}

// A flat pad to drive onto.
SceneObject& pad(Engine& e, const std::string& name, SceneObject& level, glm::vec3 at, float diameter) {
    SceneObject& c = place(e, name, &level, at + glm::vec3(0.0f, 1.5f, 0.0f), 0.0f, {diameter, 3.0f, diameter});
    c.set_tag("checkpoint");
    return c;
}

const Pose runway_start{{0.0f, 0.0f, airport::runway_south + 60.0f}, 0.0f};
const Pose approach_start{{0.0f, 150.0f, airport::runway_south - 1600.0f}, 0.0f};

// Rings after a take-off to the north: one ahead of the climb, then a climbing left-hand turn.
std::vector<Pose> circuit(int count) {
    std::vector<Pose> out;
    const float radius = 700.0f;
    const glm::vec3 centre{-radius, 0.0f, -200.0f};
    for (int i = 0; i < count; ++i) {
        const float a = 0.55f * static_cast<float>(i);
        const float y = std::min(60.0f + 20.0f * static_cast<float>(i), 200.0f);
        out.push_back({centre + glm::vec3(radius * std::cos(a), y, radius * std::sin(a)), -glm::degrees(a)});
    }
    return out;
}

// Rings down the glide path of a landing to the north, the last one just before touchdown.
std::vector<Pose> glide_path() {
    std::vector<Pose> out;
    const float touchdown = airport::runway_south + 120.0f;
    for (float d : {1300.0f, 1000.0f, 700.0f, 400.0f, 120.0f})
        out.push_back({{0.0f, 8.0f + d * 0.085f, touchdown - d}, 0.0f});
    return out;
}

SceneObject& vehicle(Engine& e, const std::string& name, SceneObject* parent, glm::vec3 at, float yaw,
                     glm::vec3 size) {
    SceneObject& v = place(e, name, parent, at, yaw);
    SceneObject& body = e.create("body", &v);
    body.set_local_position({0.0f, size.y * 0.5f, 0.0f});
    body.set_local_scale(size);
    return v;
}

SceneObject& follow_camera(Engine& e, const std::string& name, SceneObject& target, glm::vec3 offset, int priority) {
    SceneObject& cam = parts::camera(e, name, nullptr, target.position() + offset, target.position(), priority, false);
    auto& rig = cam.add<ChaseCamera>();
    rig.target = target;
    rig.offset = offset;
    rig.look_ahead = 8.0f;
    return cam;
}

void mode1_objects(Engine& e, GameplayLevels& L) {
    using namespace airport;
    for (int level = 1; level <= gameplay_level_count; ++level)
        L.mode1.push_back(place(e, "mode1Level_" + std::to_string(level), nullptr, glm::vec3(0.0f), 0.0f,
                                glm::vec3(1.0f), false));
    auto level = [&](int n) -> SceneObject& { return *L.mode1[static_cast<std::size_t>(n - 1)].get(); };

    // 1: the robot walks to the plane at the stand, then the plane taxis to the hold point.
    L.robot_checkpoint = pad(e, "robot_checkpoint", level(1), level1_stand + glm::vec3(26.0f, 0.0f, 14.0f), 4.0f);
    L.plane_vehicle_back = vehicle(e, "PlaneVehicleBack", &level(1), level1_stand + glm::vec3(-14.0f, 0.0f, 0.0f),
                                   90.0f, {2.2f, 1.6f, 4.0f});
    SceneObject& taxi_goal = pad(e, "levek1CheckPoint", level(1), {taxiway_x, 0.0f, -420.0f}, 18.0f);
    taxi_goal.hide();
    L.level1_taxi_checkpoint = taxi_goal;

    // 2 and 8: circuits from each end; 3 and 9: glide paths from each end.
    int n = 0;
    for (const Pose& p : circuit(3)) ring(e, level(2), ++n, p, 40.0f);
    n = 0;
    for (const Pose& p : circuit(5)) ring(e, level(8), ++n, from_north(p), 36.0f);
    n = 0;
    for (const Pose& p : glide_path()) ring(e, level(3), ++n, p, 44.0f);
    n = 0;
    for (const Pose& p : glide_path()) ring(e, level(9), ++n, from_north(p), 40.0f);

    // 4 and 10: from the runway exit down the taxiway to the parking point.
    const glm::vec3 park4[] = {{taxiway_x, 0, 600}, {taxiway_x, 0, 0}, parking_point};
    n = 0;
    for (const glm::vec3& at : park4) pad(e, "checkpoint_" + std::to_string(++n), level(4), at, 16.0f);
    const glm::vec3 park10[] = {{taxiway_x, 0, 700}, {taxiway_x, 0, 350}, {taxiway_x, 0, 0}, {taxiway_x, 0, -300},
                                parking_point};
    n = 0;
    for (const glm::vec3& at : park10) pad(e, "checkpoint_" + std::to_string(++n), level(10), at, 16.0f);

    // 5: a large plane leaves the apron and a truck backs away; the player parks in the hangar.
    pad(e, "checkpoint_1", level(5), hangar, 20.0f);
    L.level5_large_plane =
        vehicle(e, "level5LargePlane", &level(5), {200.0f, 0.0f, 440.0f}, -90.0f, {5.0f, 5.0f, 30.0f});
    L.level5_small_plane =
        vehicle(e, "level5SmallAirPlane", &level(5), {200.0f, 0.0f, 440.0f}, -90.0f, {2.5f, 2.5f, 9.0f});
    L.level5_small_plane->hide();
    SceneObject& truck = vehicle(e, "level5TruckBack", &level(5), {190.0f, 0.0f, 300.0f}, 0.0f, {2.6f, 3.0f, 7.0f});
    KeyframeTrack away;
    away.keys = {{0.0f, {190.0f, 0.0f, 300.0f}, {0, 0, 0}}, {6.0f, {190.0f, 0.0f, 240.0f}, {0, 0, 0}}};
    parts::keyframes(truck, away);
    L.level5_truck_back = truck;

    // 6: the tanker drives from the depot to the thirsty plane's wing.
    vehicle(e, "refuel_plane", &level(6), refuel_stand, -90.0f, {3.0f, 3.0f, 12.0f});
    pad(e, "checkpoint_1", level(6), refuel_stand + glm::vec3(14.0f, 0.0f, 4.0f), 6.0f);
    L.tanker =
        vehicle(e, "Level6Tanker", nullptr, fuel_depot + glm::vec3(-30.0f, 0.0f, 0.0f), -90.0f, {2.6f, 3.2f, 9.0f});
    L.level6_cam = parts::camera(e, "level6Cam", nullptr, {310.0f, 24.0f, 110.0f}, refuel_stand,
                                 intro_camera_priority, false);
    L.vehicle_cam = follow_camera(e, "VehicleCam", *L.tanker.get(), {0.0f, 4.0f, -11.0f}, vehicle_camera_priority);

    // 7: the pickup carries the cargo from the hall to the plane's door.
    vehicle(e, "cargo_plane", &level(7), cargo_stand, -90.0f, {4.0f, 4.0f, 20.0f});
    const glm::vec3 cargo[] = {{300, 0, -505}, {275, 0, -485}, {258, 0, -465}, {244, 0, -452}};
    n = 0;
    for (const glm::vec3& at : cargo) pad(e, "checkpoint_" + std::to_string(++n), level(7), at, 6.0f);
    L.pickup =
        vehicle(e, "Level7PickUp", nullptr, cargo_hall + glm::vec3(-40.0f, 0.0f, 0.0f), -90.0f, {2.0f, 1.8f, 5.0f});
    // The level's intro view: shown with the level's objects, hidden when the pickup is handed over.
    L.level7_cam = parts::camera(e, "level7Cam", &level(7), {300.0f, 30.0f, -390.0f}, cargo_stand,
                                 intro_camera_priority);
    L.level7_vehicle_cam =
        follow_camera(e, "level7VehicleCam", *L.pickup.get(), {0.0f, 3.5f, -9.0f}, vehicle_camera_priority);

    // The robot pilot of level 1 and its camera.
    SceneObject& robot = place(e, "Robot", nullptr, robot_start, -70.0f, glm::vec3(1.0f), false);
    robot.add<Animator>().set_bool("is_walk", false);
    SceneObject& body = e.create("robot_body", &robot);
    body.set_local_position({0.0f, 0.9f, 0.0f});
    body.set_local_scale({0.8f, 1.2f, 0.5f});
    SceneObject& head = e.create("robot_head", &robot);
    head.set_local_position({0.0f, 1.75f, 0.0f});
    head.set_local_scale({0.45f, 0.45f, 0.45f});
    L.robot = robot;
    SceneObject& robot_cam = follow_camera(e, "RobotCamera", robot, {0.0f, 3.0f, -7.0f}, vehicle_camera_priority);
    robot_cam.get<ChaseCamera>()->look_ahead = 5.0f;
    L.robot_camera = robot_cam;
}

void mode2_objects(Engine& e, GameplayLevels& L) {
    static const int rings[gameplay_level_count] = {2, 3, 4, 4, 5, 6, 7, 8, 9, 5};
    for (int level = 1; level <= gameplay_level_count; ++level) {
        SceneObject& obj = place(e, "mode2Level_" + std::to_string(level), nullptr, glm::vec3(0.0f), 0.0f,
                                 glm::vec3(1.0f), false);
        const bool north = level % 2 == 0;   // even levels take off to the south
        int n = 0;
        for (const Pose& p : circuit(rings[level - 1])) {
            const float diameter = 42.0f - 1.2f * static_cast<float>(level);   // tighter rings later on
            ring(e, obj, ++n, north ? from_north(p) : p, diameter);
        }
        L.mode2.push_back(obj);
    }
}

void start_poses(Engine& e, GameplayLevels& L) {
    using namespace airport;
    auto marker = [&](const std::string& name, const Pose& p) -> ObjectHandle {
        return place(e, name, nullptr, p.position, p.yaw);
    };
    for (int level = 1; level <= gameplay_level_count; ++level) {
        const Pose p = level % 2 == 0 ? from_north(runway_start) : runway_start;
        L.mode2_plane_pose.push_back(marker("mode2AirPlanePosition_" + std::to_string(level), p));
        L.mode2_camera_pose.push_back(marker("mode2CameraPosition_" + std::to_string(level), camera_behind(p)));
    }
    // Flight slots: levels 2 and 8 on the runway (from the south and the north end), 3 and 9 on the approach.
    const Pose flight[flight_pose_slots] = {runway_start, approach_start, from_north(runway_start),
                                            from_north(approach_start)};
    for (int k = 0; k < flight_pose_slots; ++k) {
        L.flight_plane_pose.push_back(marker("mode1AirPlanePosition_" + std::to_string(k), flight[k]));
        L.flight_camera_pose.push_back(marker("mode1CameraPosition_" + std::to_string(k), camera_behind(flight[k])));
    }
    // Ground slots: level 1 at the stand, 4 and 10 at the runway exit, 5 on the apron facing the hangar.
    const Pose ground[ground_pose_slots] = {{level1_stand, -90.0f},
                                            {{taxiway_x * 0.5f, 0.0f, runway_north - 100.0f}, 90.0f},
                                            {{150.0f, 0.0f, 330.0f}, 90.0f}};
    for (int k = 0; k < ground_pose_slots; ++k) {
        L.ground_plane_pose.push_back(marker("AirplaneDrivePosition_" + std::to_string(k), ground[k]));
        L.ground_camera_pose.push_back(
            marker("AirplaneDriveCameraPosition_" + std::to_string(k), camera_behind(ground[k])));
    }
}

}  // namespace

GameplayLevels build_gameplay_levels(Engine& engine) {
    GameplayLevels levels;
    mode1_objects(engine, levels);
    mode2_objects(engine, levels);
    start_poses(engine, levels);
    return levels;
}

}  // namespace nq
