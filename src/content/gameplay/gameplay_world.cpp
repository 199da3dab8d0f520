// The airport island and the sea around it. Models come with the renderer's mesh builders; until
// then each piece is a named, scaled object whose scale is its size in metres.
#include "content/gameplay/airport_layout.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/gameplay/scene_parts.h"
#include "platform/core/scene_object.h"

#include <string>

namespace nq {

using parts::place;

namespace {

// A building: a box of the given size standing on the ground, facing `yaw`.
SceneObject& building(Engine& e, const std::string& name, SceneObject& map, glm::vec3 base, glm::vec3 size,
                      float yaw = 0.0f) {
    SceneObject& b = place(e, name, &map, base, yaw);
    SceneObject& body = place(e, name + "_body", &b, base + glm::vec3(0.0f, size.y * 0.5f, 0.0f), yaw, size);
    body.set_tag("hurdle");
    return b;
}

void build_island(Engine& e, SceneObject& map) {
    using namespace airport;
    place(e, "island_ground", &map, {150.0f, -0.5f, 0.0f}, 0.0f, {island_radius * 2.0f, 1.0f, island_radius * 2.0f});
    place(e, "runway", &map, {0.0f, 0.02f, 0.0f}, 0.0f, {runway_width, 0.1f, runway_length});
    place(e, "runway_centreline", &map, {0.0f, 0.08f, 0.0f}, 0.0f, {1.0f, 0.02f, runway_length - 120.0f});
    place(e, "threshold_south", &map, {0.0f, 0.08f, runway_south + 30.0f}, 0.0f, {runway_width - 6.0f, 0.02f, 20.0f});
    place(e, "threshold_north", &map, {0.0f, 0.08f, runway_north - 30.0f}, 0.0f, {runway_width - 6.0f, 0.02f, 20.0f});
    place(e, "taxiway", &map, {taxiway_x, 0.03f, 0.0f}, 0.0f, {23.0f, 0.1f, runway_length - 200.0f});
    for (float z : {runway_south + 100.0f, 0.0f, runway_north - 100.0f})
        place(e, "taxiway_link", &map, {taxiway_x * 0.5f, 0.03f, z}, 0.0f, {taxiway_x, 0.1f, 23.0f});
    place(e, "apron", &map, apron + glm::vec3(0.0f, 0.04f, 0.0f), 0.0f, {240.0f, 0.1f, 560.0f});
    place(e, "parking_mark", &map, parking_point + glm::vec3(0.0f, 0.09f, 0.0f), 0.0f, {24.0f, 0.02f, 24.0f});

    building(e, "terminal", map, terminal, {60.0f, 18.0f, 200.0f});
    building(e, "tower", map, tower, {10.0f, 46.0f, 10.0f});
    place(e, "tower_cab", &map, tower + glm::vec3(0.0f, 50.0f, 0.0f), 0.0f, {16.0f, 8.0f, 16.0f});
    building(e, "hangar", map, hangar, {110.0f, 30.0f, 90.0f});
    building(e, "cargo_hall", map, cargo_hall, {70.0f, 16.0f, 90.0f});
    building(e, "fuel_depot", map, fuel_depot, {30.0f, 10.0f, 30.0f});
    for (int i = 0; i < 6; ++i)
        place(e, "runway_light_row", &map, {-runway_width * 0.5f - 6.0f, 0.3f, runway_south + 300.0f * i}, 0.0f,
              {0.6f, 0.6f, 0.6f});
}

void build_sea(Engine& e, SceneObject& map) {
    using namespace airport;
    SceneObject& sea = place(e, "sea", &map, {0.0f, -1.5f, 0.0f}, 0.0f, {14000.0f, 1.0f, 14000.0f});
    sea.set_tag("water");
    place(e, "coast_hills_west", &map, {-2600.0f, 60.0f, 800.0f}, 20.0f, {900.0f, 120.0f, 1400.0f});
    place(e, "coast_hills_east", &map, {2900.0f, 90.0f, -1200.0f}, -35.0f, {1200.0f, 180.0f, 900.0f});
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
    build_island(engine, island);
    w.map01 = island;
    SceneObject& sea = engine.create("map02");
    build_sea(engine, sea);
    w.map02 = sea;
    w.overview_camera =
        parts::camera(engine, "overview_camera", nullptr, {-260.0f, 140.0f, -700.0f}, {150.0f, 0.0f, 0.0f},
                      overview_camera_priority);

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
