// What brings the airport to life without deciding anything: the cloud field drifting over the
// island, the radar turning, ground crew on their rounds, baggage carts on the service road,
// passengers finding their way across the apron, and the propellers of the planes at the stands.
#include "content/gameplay/airport_layout.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/gameplay/scene_parts.h"
#include "content/mission_objects.h"
#include "platform/core/mesh.h"
#include "platform/core/scene_object.h"

#include <memory>
#include <string>
#include <vector>

namespace nq {

namespace {

SceneObject& box(Engine& e, const std::string& name, SceneObject& parent, glm::vec3 local, glm::vec3 size) {
    SceneObject& b = e.create(name, &parent);
    b.set_local_position(local);
    b.set_local_scale(size);
    return b;
}

SceneObject& figure(Engine& e, const std::string& name, SceneObject& parent, glm::vec3 at) {
    SceneObject& f = e.create(name, &parent);
    f.set_position(at);
    box(e, "body", f, {0.0f, 0.85f, 0.0f}, {0.55f, 1.1f, 0.35f});
    box(e, "head", f, {0.0f, 1.6f, 0.0f}, {0.35f, 0.35f, 0.35f});
    return f;
}

// Flat, soft cloud shapes for the generator to copy; it scales each copy to its width.
std::vector<ObjectHandle> cloud_shapes(Engine& e, SceneObject& holder) {
    static const auto puff = std::make_shared<const MeshData>(make_sphere(0.5f, 14, 8));
    std::vector<ObjectHandle> out;
    const glm::vec4 whites[] = {{1.0f, 1.0f, 1.0f, 0.9f}, {0.96f, 0.97f, 1.0f, 0.85f}, {0.92f, 0.94f, 0.98f, 0.8f}};
    for (int k = 0; k < 3; ++k) {
        SceneObject& c = e.create("cloud_shape_" + std::to_string(k + 1), &holder);
        auto& r = c.add<MeshRenderer>();
        r.mesh = puff;
        r.material().color = whites[k];
        r.casts_shadow = false;
        out.emplace_back(&c);
    }
    return out;
}

void clouds(Engine& e) {
    SceneObject& shapes = e.create("cloud_shapes");
    CloudFieldSettings s;
    // The field covers the island and, upwind, what drifts over it while a level runs (10 m/s).
    s.start = {-2600.0f, 0.0f, -2600.0f};
    s.end = {2600.0f, 0.0f, 5200.0f};
    s.density = 160.0f;
    s.templates = cloud_shapes(e, shapes);
    make_cloud_field(e, s);
    shapes.hide();   // the templates stay out of sight; the field shows copies
}

void crew_rounds(Engine& e) {
    using namespace airport;
    SceneObject& crew = e.create("apron_crew");
    // Two marshallers pace the stands; a cleaner walks the terminal front.
    const std::vector<std::vector<glm::vec3>> rounds = {
        {apron + glm::vec3(-60, 0, -80), apron + glm::vec3(-60, 0, 60), apron + glm::vec3(-30, 0, 60)},
        {apron + glm::vec3(-20, 0, 120), apron + glm::vec3(-20, 0, 200), apron + glm::vec3(20, 0, 200)},
        {terminal + glm::vec3(-40, 0, -90), terminal + glm::vec3(-40, 0, 90)},
    };
    int n = 0;
    for (const auto& round : rounds) {
        ++n;
        SceneObject& f = figure(e, "crew_" + std::to_string(n), crew, round.back());
        make_char_walk(f, add_waypoints(e, "crew_round_" + std::to_string(n), round, &crew), 1.3f);
    }

    // Baggage carts loop the service road between the terminal and the stands.
    SceneObject& traffic = e.create("apron_traffic");
    const std::vector<glm::vec3> road = {terminal + glm::vec3(-45, 0, -110), terminal + glm::vec3(-45, 0, 110),
                                         apron + glm::vec3(10, 0, 120), apron + glm::vec3(10, 0, -120)};
    for (int k = 0; k < 2; ++k) {
        SceneObject& cart = e.create("baggage_cart_" + std::to_string(k + 1), &traffic);
        cart.set_position(road[static_cast<std::size_t>(k * 2)]);
        box(e, "cart", cart, {0.0f, 0.7f, 0.0f}, {1.6f, 1.2f, 3.0f});
        make_path_follower(cart, add_waypoints(e, "cart_road", road, &traffic));
    }

    // Passengers cross the apron between the terminal doors and the stands, round whatever stands there.
    SceneObject& people = e.create("apron_passengers");
    const glm::vec3 doors = terminal + glm::vec3(-34.0f, 0.0f, 0.0f);
    const glm::vec3 stands[] = {apron + glm::vec3(-40, 0, -150), apron + glm::vec3(-40, 0, 150),
                                apron + glm::vec3(-60, 0, 0)};
    for (int k = 0; k < 3; ++k) {
        SceneObject& p = figure(e, "passenger_" + std::to_string(k + 1), people,
                                doors + glm::vec3(-2.0f * static_cast<float>(k), 0.0f, 3.0f * static_cast<float>(k)));
        make_path_follower2(p, add_waypoints(e, "passenger_way", {stands[k], doors}, &people), 1.4f);
    }
}

void props(Engine& e, const GameplayWorld& w) {
    using namespace airport;
    if (SceneObject* radar = w.radar.get()) {
        // Winds up over two seconds, then sweeps at a steady 90 degrees a second (at 60 frames a second).
        AnimationCurve wind_up;
        wind_up.keys = {{0.0f, 0.0f}, {2.0f, 1.0f}};
        make_rotator(*radar, wind_up, 1.5f);
    }
    // Planes waiting at the far stands, engines turning over.
    SceneObject& stands = e.create("stand_planes");
    for (int k = 0; k < 3; ++k) {
        const glm::vec3 at = apron + glm::vec3(-80.0f, 0.0f, -240.0f + 70.0f * static_cast<float>(k));
        SceneObject& plane = parts::place(e, "stand_plane_" + std::to_string(k + 1), &stands, at, -90.0f);
        box(e, "fuselage", plane, {0.0f, 1.6f, 0.0f}, {1.4f, 1.4f, 10.0f});
        box(e, "wing", plane, {0.0f, 1.6f, 0.5f}, {12.0f, 0.25f, 1.6f});
        add_hurdle(e, at, {1.6f, 3.0f, 10.0f}, -90.0f, &stands).set_name("stand_plane_hull");
        // The nose faces -x, so the propeller turns about the world's x axis.
        SceneObject& prop = box(e, "propeller", plane, {0.0f, 1.6f, 5.2f}, {2.2f, 0.2f, 0.1f});
        make_spinner(prop, {12.0f + 3.0f * static_cast<float>(k), 0.0f, 0.0f});
    }
}

}  // namespace

void build_gameplay_ambience(Engine& engine, const GameplayScene& scene, const LevelLayouts&) {
    clouds(engine);
    crew_rounds(engine);
    props(engine, scene.world);
}

}  // namespace nq
