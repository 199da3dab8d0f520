// The airport island as the level plays on it: the world's models with the physics the game needs.
// The ground, the hills and the range are triangle meshes (the ground solid and untagged, the hills
// and the range "hurdle" obstacles), the paving slabs are solid ground and the apron is where the
// crew walk, every building box and tree is a "hurdle", and the sea is a "water" trigger whose
// waves scroll.
#include "content/gameplay/airport_layout.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/gameplay/scene_parts.h"
#include "content/mission_objects.h"
#include "content/world/airport_world.h"
#include "platform/core/mesh.h"
#include "platform/core/scene_object.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/collider.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace nq {

using parts::place;

namespace {

// The triangles of a drawn mesh, for a collider; one copy per mesh however often it is placed.
std::shared_ptr<const TriangleMesh> triangles_of(const std::shared_ptr<const MeshData>& mesh) {
    static std::map<const MeshData*, std::weak_ptr<const TriangleMesh>> made;
    if (auto found = made[mesh.get()].lock()) return found;
    auto t = std::make_shared<TriangleMesh>();
    t->vertices.reserve(mesh->vertices.size());
    for (const Vertex& v : mesh->vertices) t->vertices.push_back(v.pos);
    t->indices = mesh->indices;
    made[mesh.get()] = t;
    return t;
}

void solid_mesh(SceneObject& o, bool obstacle) {
    const MeshRenderer* r = o.get<MeshRenderer>();
    if (!r || !r->mesh) return;
    Collider& c = o.add<Collider>().set_mesh(triangles_of(r->mesh));
    c.obstacle = obstacle;
}

void terrain(Engine& e, const AirportWorld& w) {
    for (SceneObject* half : {w.map01.get(), w.map02.get()})
        for (SceneObject* o : half->children()) {
            const std::string& n = o->name();
            if (n == "ground_west" || n == "ground_east") solid_mesh(*o, false);
            if (n.rfind("hill_", 0) == 0 || n == "mountains") solid_mesh(*o, true);
        }
    // The paving lies a little over the ground: slabs with their tops at its height.
    SceneObject& slabs = e.create("paving_slabs", w.map01.get());
    const glm::vec4& apron = w.apron_rect;
    for (const glm::vec4& r : w.paved) {
        const glm::vec2 size{r.z - r.x, r.w - r.y};
        const glm::vec3 top{(r.x + r.z) * 0.5f, 0.0f, (r.y + r.w) * 0.5f};
        const bool walkable =
            r.x >= apron.x - 0.5f && r.z <= apron.z + 0.5f && r.y >= apron.y - 0.5f && r.w <= apron.w + 0.5f;
        add_ground(e, top, {size.x, 2.0f, size.y}, walkable, &slabs);
    }
}

void buildings_and_trees(Engine& e, const AirportWorld& w) {
    for (const WorldBox& b : w.buildings)
        if (SceneObject* o = b.object.get()) o->add<Collider>().set_box(b.half_extents * 2.0f).obstacle = true;
    // Trees stop a plane at their crowns as well as a truck at their trunks. The trees of each stretch
    // of land are one static body of many cylinders, so the physics keeps a few dozen bodies, not one
    // for every tree.
    constexpr float stretch = 400.0f;  // m on a side
    std::map<std::pair<int, int>, SceneObject*> woods;
    for (const WorldTree& t : w.trees) {
        const std::pair<int, int> cell{static_cast<int>(std::floor(t.position.x / stretch)),
                                       static_cast<int>(std::floor(t.position.z / stretch))};
        SceneObject*& wood = woods[cell];
        if (!wood) {
            wood = &e.create("trees_" + std::to_string(cell.first) + "_" + std::to_string(cell.second), w.map01.get());
            wood->set_tag("hurdle");
        }
        Collider& c = wood->add<Collider>().set_cylinder(std::max(t.trunk_radius, 0.2f * t.height), t.height,
                                                         t.position + glm::vec3(0.0f, t.height * 0.5f, 0.0f));
        c.obstacle = true;
    }
}

void sea(const AirportWorld& w) {
    SceneObject& s = *w.sea.get();
    s.set_tag("water");
    // Water from its surface down: a plane that comes down in the sea has met it.
    s.add<Collider>().set_box({40000.0f, 40.0f, 40000.0f}, {0.0f, -20.0f, 0.0f}).set_trigger();
    s.add<water_movement>();
    // The deep sea bed under all of it, so that out past the island's ground a plane that comes down
    // meets the water above it rather than flat nothing at height 0, which lies over the surface.
    SceneObject& bed = s.engine().create("deep_sea_bed", &s);
    bed.set_position({s.position().x, AirportWorld::deep_sea_bed, s.position().z});
    bed.add<Collider>().set_box({40000.0f, 10.0f, 40000.0f}, {0.0f, -5.0f, 0.0f});
}

}  // namespace

GameplayWorld build_gameplay_world(Engine& engine) {
    GameplayWorld w;
    w.airport = build_airport_world(engine);
    const AirportWorld& a = w.airport;
    w.map01 = a.map01;
    w.map02 = a.map02;
    terrain(engine, a);
    buildings_and_trees(engine, a);
    sea(a);
    w.sea = a.sea;
    w.radar = a.radar;
    w.overview_camera = parts::camera(engine, "overview_camera", nullptr, a.runway_start + glm::vec3(-500, 160, -500),
                                      a.apron_centre.position, airport::overview_camera_priority);

    return w;
}

void prepare_gameplay_world(const PlaneList& planes) {
    Engine scratch{Engine::Scratch{}};
    const GameplayWorld world = build_gameplay_world(scratch);
    SceneObject& stands = scratch.create("stand_planes");
    for (int k = 0; k < stand_plane_count; ++k) add_stand_plane_hull(scratch, world.airport, planes, k, stands);
    // On this thread alone: the helpers' own working grids would raise the menu's peak memory by
    // some 4 MB, to save some 20 ms of a loading screen that shows for 5 s anyway.
    NavSystem nav;
    nav.settings.threads = 1;
    nav.build(scratch);
}

}  // namespace nq
