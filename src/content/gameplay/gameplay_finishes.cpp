// How the ground levels end on screen. Parking: the stand's view of the parked plane, a service
// truck driving up and away again, and ground crew carrying bags aboard and walking round the
// plane; every parking level ends at the stand of the first one. Cargo: the pickup at the cargo
// door, the crates going aboard, and the loading bar.
#include "content/gameplay/airport_layout.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/gameplay/scene_parts.h"
#include "content/mission_objects.h"
#include "content/models/figure_models.h"
#include "content/models/vehicle_models.h"
#include "mission/l7_end.h"
#include "platform/core/mesh.h"
#include "platform/core/scene_object.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace nq {

namespace {

// A painted box (chocks, cones, bags) of `size` metres at `local`.
SceneObject& box(Engine& e, const std::string& name, SceneObject& parent, glm::vec3 local, glm::vec3 size,
                 glm::vec4 colour) {
    static const auto cube = std::make_shared<const MeshData>(make_box(glm::vec3(0.5f)));
    SceneObject& b = e.create(name, &parent);
    b.set_local_position(local);
    b.set_local_scale(size);
    auto& r = b.add<MeshRenderer>();
    r.mesh = cube;
    r.material().color = colour;
    return b;
}

// A service truck facing `heading`; its wheels are the model's.
SceneObject& service_truck(Engine& e, const std::string& name, glm::vec3 at, float heading,
                           std::vector<ObjectHandle>& wheels) {
    SceneObject& t = make_service_truck(e, 2, nullptr, name);
    t.set_position(at);
    t.set_euler_angles({0.0f, heading, 0.0f});
    t.hide();
    for (SceneObject* w : vehicle_wheels(t)) wheels.emplace_back(w);
    return t;
}

SceneObject& figure(Engine& e, const std::string& name, SceneObject& parent, glm::vec3 at, int variant) {
    SceneObject& f = make_crew_figure(e, variant, &parent, name);
    f.set_position(at);
    return f;
}

void parking_finish(Engine& e, const LevelLayouts& layouts, GameplayLevels& L) {
    const CheckpointSpec& park = layouts.first_level(LevelKind::Parking).checkpoints.back();
    const glm::vec3 p = park.position;
    const glm::vec3 ahead = parts::ahead_of(park.heading), side = parts::left_of(park.heading);

    // The stand: chocks and cones round the plane, and a camera that watches the crew work.
    SceneObject& stand = parts::place(e, "standPlane", nullptr, p, park.heading, glm::vec3(1.0f), false);
    const glm::vec4 chock{0.95f, 0.80f, 0.15f, 1.0f}, cone{1.0f, 0.45f, 0.1f, 1.0f};
    box(e, "chock_left", stand, {-1.4f, 0.2f, 0.6f}, {0.6f, 0.4f, 0.4f}, chock);
    box(e, "chock_right", stand, {1.4f, 0.2f, 0.6f}, {0.6f, 0.4f, 0.4f}, chock);
    for (float x : {-9.0f, 9.0f}) box(e, "cone", stand, {x, 0.4f, 6.0f}, {0.5f, 0.8f, 0.5f}, cone);
    parts::camera(e, "stand_camera", &stand, p + side * 26.0f + ahead * 22.0f + glm::vec3(0.0f, 9.0f, 0.0f),
                  p + glm::vec3(0.0f, 2.0f, 0.0f), airport::intro_camera_priority);
    L.stand_plane = stand;

    // The truck drives up to the plane's door side (its left), and later away.
    const glm::vec3 road = p + side * 60.0f - ahead * 20.0f;
    const glm::vec3 beside = p + side * 9.0f - ahead * 2.0f;
    const float toward = glm::degrees(std::atan2(beside.x - road.x, beside.z - road.z));
    std::vector<ObjectHandle> wheels_forward, wheels_back;
    SceneObject& forward = service_truck(e, "truckAnimFrwd", road, toward, wheels_forward);
    make_truck_anim(forward, add_waypoints(e, "truck_forward", {road + (beside - road) * 0.5f, beside}, &stand),
                    wheels_forward, true);
    L.truck_forward = forward;
    const glm::vec3 leave = beside - ahead * 50.0f;
    SceneObject& back = service_truck(e, "truckAnimBack", beside, park.heading + 180.0f, wheels_back);
    make_truck_anim(back, add_waypoints(e, "truck_back", {beside - ahead * 10.0f, leave}, &stand), wheels_back, true);
    L.truck_back = back;

    // The crew: two carry bags from the truck to the door and are gone inside; one walks round the plane.
    SceneObject& crew = parts::place(e, "charLand", nullptr, p, park.heading, glm::vec3(1.0f), false);
    const glm::vec3 door = p + side * 2.5f + ahead * 3.0f;
    for (int k = 0; k < 2; ++k) {
        const glm::vec3 from = beside + ahead * (1.0f + 1.5f * static_cast<float>(k));
        SceneObject& carrier = figure(e, "crew_loader_" + std::to_string(k + 1), crew, from, k);
        box(e, "bag", carrier, {0.0f, 1.0f, 0.4f}, {0.5f, 0.4f, 0.3f}, {0.25f, 0.3f, 0.55f, 1.0f});
        make_char_load(carrier, add_waypoints(e, "loader_path", {from + side * -3.0f, door}, &crew),
                       1.2f + 0.3f * static_cast<float>(k));
    }
    const glm::vec3 corners[] = {p + side * 6.0f + ahead * 7.0f, p - side * 6.0f + ahead * 7.0f,
                                 p - side * 6.0f - ahead * 7.0f, p + side * 6.0f - ahead * 7.0f};
    SceneObject& walker = figure(e, "crew_walker", crew, corners[3], 2);
    make_char_walk(walker, add_waypoints(e, "walker_path", {corners[0], corners[1], corners[2], corners[3]}, &crew),
                   1.4f);
    L.crew = crew;
}

void cargo_finish(Engine& e, const LevelLayouts& layouts, const GameplayHud& hud, GameplayLevels& L) {
    const CheckpointSpec& last = layouts.first_level(LevelKind::Cargo).checkpoints.back();
    const glm::vec3 at = last.position;
    const float facing = last.heading;
    const glm::vec3 ahead = parts::ahead_of(facing), side = parts::left_of(facing);

    SceneObject& scene = parts::place(e, "l7CutScene", nullptr, at, 0.0f, glm::vec3(1.0f), false);
    SceneObject& pickup = make_pickup(e, &scene, "cargo_pickup");
    pickup.set_position(at);
    pickup.set_euler_angles({0.0f, facing, 0.0f});
    // The crates climb off the pickup's bed into the hold, one after the other.
    const glm::vec3 hold = at + ahead * 7.0f + glm::vec3(0.0f, 3.0f, 0.0f);
    int k = 0;
    for (const char* name : {"cargo_1", "cargo_2", "cargo_3"}) {
        SceneObject* crate = pickup.find_child(name);
        if (!crate) continue;
        const glm::vec3 on_bed = crate->local_position();
        // Keys are in the pickup's own frame: the hold lies ahead of it and up.
        const glm::vec3 aboard = glm::inverse(pickup.rotation()) * (hold - at);
        const float t0 = 1.5f + 2.5f * static_cast<float>(k++);
        KeyframeTrack t;
        t.keys = {{0.0f, on_bed, {0, 0, 0}}, {t0, on_bed, {0, 0, 0}}, {t0 + 2.0f, aboard, {0, 0, 0}}};
        parts::keyframes(*crate, t);
    }
    parts::camera(e, "cargo_camera", &scene, at - side * 16.0f - ahead * 8.0f + glm::vec3(0.0f, 6.0f, 0.0f),
                  at + ahead * 4.0f + glm::vec3(0.0f, 2.0f, 0.0f), airport::intro_camera_priority);
    scene.add<l7End>().slider = hud.cargo_slider;
    L.cargo_cut_scene = scene;
    L.cargo_truck = L.pickup;
}

}  // namespace

void build_level_finishes(Engine& engine, const LevelLayouts& layouts, const GameplayHud& hud, GameplayLevels& L) {
    parking_finish(engine, layouts, L);
    cargo_finish(engine, layouts, hud, L);
}

}  // namespace nq
