// The airport island and the sea around it. Models come with the renderer's mesh builders; until
// then each piece is a named, scaled object whose scale is its size in metres.
#include "content/gameplay/airport_layout.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/world/airport_config.h"
#include "content/world/airport_world.h"
#include "content/gameplay/scene_parts.h"
#include "content/mission_objects.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

#include <string>

namespace nq {

using parts::place;

namespace {

// A building: a solid box of the given size standing on the ground, facing `yaw`.
SceneObject& building(Engine& e, const std::string& name, SceneObject& map, glm::vec3 base, glm::vec3 size,
                      float yaw = 0.0f) {
    SceneObject& b = add_hurdle(e, base, size, yaw, &map);
    b.set_name(name);
    SceneObject& body = e.create(name + "_body", &b);
    body.set_local_position({0.0f, size.y * 0.5f, 0.0f});
    body.set_local_scale(size);
    return b;
}

// Flat paving or grass: solid, untagged ground; the aprons are where the crew walk.
void ground(Engine& e, const std::string& name, SceneObject& map, glm::vec3 top, glm::vec2 size, bool walkable) {
    SceneObject& g = add_ground(e, top, {size.x, 2.0f, size.y}, walkable, &map);
    g.set_name(name);
    SceneObject& look = e.create(name + "_surface", &g);
    look.set_local_position({0.0f, -0.05f, 0.0f});
    look.set_local_scale({size.x, 0.1f, size.y});
}

void build_island(Engine& e, SceneObject& map, GameplayWorld& w) {
    using namespace airport;
    ground(e, "island_ground", map, {150.0f, 0.0f, 0.0f}, {island_radius * 2.0f, island_radius * 2.0f}, false);
    ground(e, "runway", map, {0.0f, 0.02f, 0.0f}, {runway_width, runway_length}, false);
    place(e, "runway_centreline", &map, {0.0f, 0.08f, 0.0f}, 0.0f, {1.0f, 0.02f, runway_length - 120.0f});
    place(e, "threshold_south", &map, {0.0f, 0.08f, runway_south + 30.0f}, 0.0f, {runway_width - 6.0f, 0.02f, 20.0f});
    place(e, "threshold_north", &map, {0.0f, 0.08f, runway_north - 30.0f}, 0.0f, {runway_width - 6.0f, 0.02f, 20.0f});
    ground(e, "taxiway", map, {taxiway_x, 0.03f, 0.0f}, {23.0f, runway_length - 200.0f}, false);
    for (float z : {runway_south + 100.0f, 0.0f, runway_north - 100.0f})
        ground(e, "taxiway_link", map, {taxiway_x * 0.5f, 0.03f, z}, {taxiway_x, 23.0f}, false);
    ground(e, "apron", map, apron + glm::vec3(0.0f, 0.04f, 0.0f), {240.0f, 560.0f}, true);
    place(e, "parking_mark", &map, parking_point + glm::vec3(0.0f, 0.09f, 0.0f), 0.0f, {24.0f, 0.02f, 24.0f});

    building(e, "terminal", map, terminal, {60.0f, 18.0f, 200.0f});
    SceneObject& tower_base = building(e, "tower", map, tower, {10.0f, 46.0f, 10.0f});
    SceneObject& cab = place(e, "tower_cab", &tower_base, tower + glm::vec3(0.0f, 50.0f, 0.0f), 0.0f,
                             {16.0f, 8.0f, 16.0f});
    SceneObject& radar = place(e, "radar", &tower_base, tower + glm::vec3(0.0f, 56.0f, 0.0f), 0.0f);
    place(e, "radar_dish", &radar, tower + glm::vec3(0.0f, 56.5f, 0.0f), 0.0f, {6.0f, 1.2f, 0.3f});
    (void)cab;
    w.radar = radar;
    // The hangar: three walls and a roof round a door that faces the taxiway.
    const glm::vec3 h = hangar;
    building(e, "hangar_back", map, h + glm::vec3(50.0f, 0.0f, 0.0f), {4.0f, 30.0f, 90.0f});
    building(e, "hangar_north", map, h + glm::vec3(0.0f, 0.0f, 43.0f), {104.0f, 30.0f, 4.0f});
    building(e, "hangar_south", map, h + glm::vec3(0.0f, 0.0f, -43.0f), {104.0f, 30.0f, 4.0f});
    building(e, "hangar_roof", map, h + glm::vec3(0.0f, 28.0f, 0.0f), {104.0f, 2.0f, 90.0f});
    building(e, "cargo_hall", map, cargo_hall, {70.0f, 16.0f, 90.0f});
    building(e, "fuel_depot", map, fuel_depot, {30.0f, 10.0f, 30.0f});
    for (int i = 0; i < 6; ++i)
        place(e, "runway_light_row", &map, {-runway_width * 0.5f - 6.0f, 0.3f, runway_south + 300.0f * i}, 0.0f,
              {0.6f, 0.6f, 0.6f});
}

void build_sea(Engine& e, SceneObject& map, GameplayWorld& w) {
    water_movement& sea = add_sea(e, {0.0f, -1.5f, 0.0f}, {14000.0f, 14000.0f}, &map);
    // The water counts from a metre under its surface, out of reach of a tail that scrapes the
    // runway on a steep rotation, not of a plane that comes down in the sea.
    if (auto* c = sea.object().get<Collider>()) c->center.y -= 1.0f;
    w.sea = sea.object();
    building(e, "coast_hills_west", map, {-2600.0f, 0.0f, 800.0f}, {900.0f, 120.0f, 1400.0f}, 20.0f);
    building(e, "coast_hills_east", map, {2900.0f, 0.0f, -1200.0f}, {1200.0f, 180.0f, 900.0f}, -35.0f);
}

ObjectHandle weather(Engine& e, const std::string& name, ParticleKind kind, glm::vec3 centre) {
    SceneObject& o = place(e, name, nullptr, centre, 0.0f, glm::vec3(1.0f), false);
    auto& fx = o.add<ParticleEffect>();
    fx.kind = kind;
    fx.area = {500.0f, 160.0f, 500.0f};
    fx.max_particles = 1500;
    return o;
}

}  // namespace

GameplayWorld build_gameplay_world(Engine& engine) {
    using namespace airport;
    GameplayWorld w;
    SceneObject& island = engine.create("map01");
    build_island(engine, island, w);
    w.map01 = island;
    SceneObject& sea = engine.create("map02");
    build_sea(engine, sea, w);
    w.map02 = sea;
    w.overview_camera =
        parts::camera(engine, "overview_camera", nullptr, {-260.0f, 140.0f, -700.0f}, {150.0f, 0.0f, 0.0f},
                      overview_camera_priority);

    // The island's look: ground, runway markings, buildings, trees, hills and the sea, laid on the
    // session's runway line (the colliders and tags of play stay with the objects above).
    AirportConfig look = default_airport_config();
    look.runway_x = 0.0f;
    look.runway_length = runway_length;
    try {
        build_airport_world(engine, look);
    } catch (const std::exception& e) {
        engine.log_line(std::string("airport look: ") + e.what());
    }

    // Weather covers where play happens: both ends of the runway and the apron.
    const glm::vec3 spots[] = {{0.0f, 20.0f, runway_south + 250.0f}, {0.0f, 20.0f, runway_north - 250.0f}, apron};
    int n = 0;
    for (const glm::vec3& c : spots) {
        ++n;
        w.rain_particles.push_back(weather(engine, "rain_" + std::to_string(n), ParticleKind::rain, c));
        w.snow_particles.push_back(weather(engine, "snow_" + std::to_string(n), ParticleKind::snow, c));
    }
    return w;
}

}  // namespace nq
