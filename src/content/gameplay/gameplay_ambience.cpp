// What brings the airport to life without deciding anything: the cloud field drifting over the
// island, the radar turning, ground crew on their rounds, baggage carts on the service road,
// passengers finding their way across the apron, and the propellers of the planes at the stands.
#include "content/gameplay/airport_layout.h"
#include "content/gameplay/cloud_veil.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/gameplay/scene_parts.h"
#include "content/mission_objects.h"
#include "content/models/figure_models.h"
#include "content/models/scenery_models.h"
#include "content/models/vehicle_models.h"
#include "content/planes/plane_model.h"
#include "platform/core/scene_object.h"

#include <algorithm>
#include <string>
#include <vector>

namespace nq {

namespace {

// The world's cloud puffs for the generator to copy; it scales each copy to its width.
std::vector<ObjectHandle> cloud_shapes(Engine& e, SceneObject& holder) {
    std::vector<ObjectHandle> out;
    for (int k = 0; k < cloud_models; ++k)
        out.emplace_back(&make_cloud_model(e, k, &holder, "cloud_shape_" + std::to_string(k + 1)));
    return out;
}

void clouds(Engine& e) {
    SceneObject& shapes = e.create("cloud_shapes");
    CloudFieldSettings s;
    // The field covers the island and, upwind, what drifts over it while a level runs (10 m/s).
    s.start = {-1700.0f, 0.0f, -2400.0f};
    s.end = {2000.0f, 0.0f, 4200.0f};
    s.density = 160.0f;
    s.templates = cloud_shapes(e, shapes);
    CloudsGenerator& field = make_cloud_field(e, s);
    shapes.hide();  // the templates stay out of sight; the field shows copies

    // Flown into, a cloud whitens the view, under the cockpit and the HUD.
    SceneObject& canvas = parts::canvas(e, "CloudVeilCanvas", -3);
    SceneObject& veil = parts::image(e, "CloudVeil", canvas, {}, {0.90f, 0.92f, 0.95f, 0.0f}, Shape::rect);
    veil.get<Widget>()->stretch = true;
    veil.get<Image>()->blocks_presses = false;
    veil.hide();
    auto& watch = e.create("CloudVeilWatch").add<CloudVeil>();
    watch.field = field.object();
    watch.veil = veil;
}

const WorldMarker& bay(const AirportWorld& w, int n) {
    return w.parking[static_cast<std::size_t>(std::clamp(n, 1, static_cast<int>(w.parking.size())) - 1)];
}

// The planes waiting at the far stands: clear of the bays the levels use (1, 3, 5, 8) and of the
// hangar's way. Of the shipped planes the twin, the regional liner and the biplane: the small
// biplane at bay 9, beside the apron spot where the hangar level starts a plane of any span.
constexpr int stand_bays[stand_plane_count] = {4, 6, 9};
constexpr int stand_types[stand_plane_count] = {4, 6, 2};

void crew_rounds(Engine& e, const AirportWorld& w) {
    const glm::vec4 apron = w.apron_rect;  // min x, min z, max x, max z
    const float front = apron.z - 8.0f;    // the walkway along the terminal's front
    SceneObject& crew = e.create("apron_crew");
    // Two marshallers pace the stands' noses; a cleaner walks the terminal front.
    const std::vector<std::vector<glm::vec3>> rounds = {
        {bay(w, 6).position + glm::vec3(14, 0, -6), bay(w, 6).position + glm::vec3(14, 0, 30),
         bay(w, 7).position + glm::vec3(24, 0, 6)},
        {bay(w, 9).position + glm::vec3(14, 0, -10), bay(w, 9).position + glm::vec3(14, 0, 14),
         bay(w, 9).position + glm::vec3(26, 0, 2)},
        {{front, 0.0f, -60.0f}, {front, 0.0f, 60.0f}},
    };
    int n = 0;
    for (const auto& round : rounds) {
        ++n;
        SceneObject& f = make_crew_figure(e, n, &crew, "crew_" + std::to_string(n));
        f.set_position(round.back());
        make_char_walk(f, add_waypoints(e, "crew_round_" + std::to_string(n), round, &crew), 1.3f);
    }

    // Baggage carts loop the service road behind the planes' tails.
    SceneObject& traffic = e.create("apron_traffic");
    const float road_a = apron.x + 55.0f, road_b = apron.x + 66.0f;
    const float south = apron.y + 12.0f, north = apron.w - 12.0f;
    const std::vector<glm::vec3> road = {
        {road_b, 0, south}, {road_b, 0, north}, {road_a, 0, north}, {road_a, 0, south}};
    for (int k = 0; k < 2; ++k) {
        SceneObject& cart = make_service_truck(e, k + 1, &traffic, "baggage_cart_" + std::to_string(k + 1));
        cart.set_position(road[static_cast<std::size_t>(k * 2)]);
        make_path_follower(cart, add_waypoints(e, "cart_road", road, &traffic));
    }

    // Passengers cross from the terminal doors to the planes at the stands, round whatever stands there.
    SceneObject& people = e.create("apron_passengers");
    const glm::vec3 doors{front, 0.0f, 0.0f};
    const glm::vec3 stands[] = {bay(w, 6).position + glm::vec3(10, 0, -6), bay(w, 9).position + glm::vec3(10, 0, -6),
                                bay(w, 4).position + glm::vec3(10, 0, -6)};
    for (int k = 0; k < 3; ++k) {
        SceneObject& p = make_crew_figure(e, k + 2, &people, "passenger_" + std::to_string(k + 1));
        p.set_position(doors + glm::vec3(-2.0f * static_cast<float>(k), 0.0f, 3.0f * static_cast<float>(k)));
        make_path_follower2(p, add_waypoints(e, "passenger_way", {stands[k], doors}, &people), 1.4f);
    }
}

void props(Engine& e, const GameplayScene& scene) {
    const AirportWorld& w = scene.world.airport;
    if (SceneObject* radar = w.radar.get()) {
        // Winds up over two seconds, then sweeps at a steady 90 degrees a second (at 60 frames a second).
        AnimationCurve wind_up;
        wind_up.keys = {{0.0f, 0.0f}, {2.0f, 1.0f}};
        make_rotator(*radar, wind_up, 1.5f);
    }
    // Planes waiting at the far stands, propellers turning over.
    SceneObject& stands = e.create("stand_planes");
    for (int k = 0; k < stand_plane_count; ++k) {
        const WorldMarker& at = bay(w, stand_bays[k]);
        SceneObject& plane =
            parts::place(e, "stand_plane_" + std::to_string(k + 1), &stands, at.position, at.heading_degrees);
        SceneObject& model = make_plane(e, plane_at(scene.planes.records, stand_types[k]), &plane, "model");
        add_stand_plane_hull(e, w, scene.planes.records, k, stands);
        // The stands face east: a propeller turns about the world's x axis.
        for (SceneObject* prop : plane_props(model)) make_spinner(*prop, {14.0f + 3.0f * static_cast<float>(k), 0, 0});
    }
}

}  // namespace

SceneObject& add_stand_plane_hull(Engine& engine, const AirportWorld& world, const PlaneList& records, int k,
                                  SceneObject& stands) {
    const WorldMarker& at = bay(world, stand_bays[k]);
    const PlaneShape& info = plane_shape(plane_at(records, stand_types[k]));
    SceneObject& hull =
        add_hurdle(engine, at.position, {info.wingspan, 3.0f, info.length}, at.heading_degrees, &stands);
    hull.set_name("stand_plane_hull");
    return hull;
}

void build_gameplay_ambience(Engine& engine, const GameplayScene& scene, const LevelLayouts&) {
    clouds(engine);
    crew_rounds(engine, scene.world.airport);
    props(engine, scene);
}

}  // namespace nq
