// The airport island built headless: a long flat runway clear of every hurdle, the sea around the
// island tagged as water, bays, hangar and pads that fit the planes, everything standing on the
// surface as drawn, and the scenery merged into a few draws.
#include "content/planes/plane_model.h"
#include "content/world/airport_world.h"
#include "content/world/height_grid.h"
#include "content/world/painted_surface.h"
#include "content/world/terrain_shape.h"
#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/render/scene_frame_builder.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <tuple>

namespace nq {
namespace {

// One world for the tests that only read it.
class Airport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine_ = new Engine();
        world_ = new AirportWorld(build_airport_world(*engine_, default_airport_config()));
    }
    static void TearDownTestSuite() {
        delete world_;
        delete engine_;
    }
    static Engine* engine_;
    static AirportWorld* world_;
};
Engine* Airport::engine_ = nullptr;
AirportWorld* Airport::world_ = nullptr;

bool inside(glm::vec4 rect, float x, float z) { return x > rect.x && x < rect.z && z > rect.y && z < rect.w; }
bool overlaps(glm::vec4 a, glm::vec4 b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

// The footprint (min x, min z, max x, max z) of a box turned about y.
glm::vec4 footprint(const WorldBox& b) {
    const float a = glm::radians(b.yaw_degrees), c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    const float hx = b.half_extents.x * c + b.half_extents.z * s, hz = b.half_extents.x * s + b.half_extents.z * c;
    return {b.centre.x - hx, b.centre.z - hz, b.centre.x + hx, b.centre.z + hz};
}

TEST_F(Airport, RunwayIsLongAndFlatWithTheTakeOffRunAlongIt) {
    const AirportWorld& w = *world_;
    EXPECT_GE(w.runway_length, 1200.0f);
    EXPECT_NEAR(w.runway_rect.w - w.runway_rect.y, w.runway_length, 1e-3f);
    EXPECT_GE(glm::distance(w.runway_start, w.runway_end), 1200.0f - 60.0f);
    EXPECT_EQ(w.runway_heading_degrees, 0.0f);
    EXPECT_GT(w.runway_end.z, w.runway_start.z) << "heading 0 takes off toward +z";
    for (const glm::vec3& p : {w.runway_start, w.runway_end}) EXPECT_TRUE(inside(w.runway_rect, p.x, p.z));
    // Paving at exactly 0 along the centre line and the edges; the strip beside it flat grass just
    // below (or the paving of a link to the taxiway).
    for (float z = w.runway_rect.y + 1.0f; z < w.runway_rect.w; z += 10.0f) {
        for (float x : {w.runway_rect.x + 0.5f, 0.5f * (w.runway_rect.x + w.runway_rect.z), w.runway_rect.z - 0.5f})
            ASSERT_EQ(w.ground_height(x, z), 0.0f) << x << ", " << z;
        for (float x : {w.runway_strip.x + 2.0f, w.runway_strip.z - 2.0f}) {
            const float h = w.ground_height(x, z);
            EXPECT_TRUE(h == 0.0f || std::abs(h - TerrainShape::plain_height) < 1e-4f) << x << ", " << z << ": " << h;
        }
    }
}

TEST_F(Airport, SeaIsTaggedWaterAndSurroundsTheIsland) {
    const AirportWorld& w = *world_;
    ASSERT_TRUE(w.sea.alive());
    EXPECT_EQ(w.sea->tag(), "water");
    EXPECT_FLOAT_EQ(w.sea->position().y, w.sea_level);
    EXPECT_LT(w.sea_level, -1.0f) << "the paving at 0 stands well above the water";
    // Out past the coast in every direction the ground lies under the sea; the sea sheet's hole
    // lies wholly on dry land, so no water is missing anywhere.
    const AirportConfig& c = w.config;
    for (int i = 0; i < 36; ++i) {
        const float a = glm::radians(10.0f * static_cast<float>(i));
        const glm::vec2 dir(std::cos(a), std::sin(a));
        const glm::vec2 out = c.island_centre + dir * c.island_half_size * 1.15f;
        EXPECT_LT(w.ground_height(out.x, out.y), w.sea_level) << "at " << 10 * i << " degrees";
    }
    const MeshData& sea = *w.sea->get<MeshRenderer>()->mesh;
    for (const Vertex& v : sea.vertices) {
        const glm::vec3 p = glm::vec3(w.sea->world_matrix() * glm::vec4(v.pos, 1.0f));
        if (glm::length(glm::vec2(p.x, p.z) - c.island_centre) < std::max(c.island_half_size.x, c.island_half_size.y)) {
            EXPECT_GT(w.ground_height(p.x, p.z), w.sea_level + 1.0f)
                << "the sea's hole reaches the water at " << p.x << ", " << p.z;
        }
    }
}

TEST_F(Airport, NoHurdleStandsOnTheRunwayStrip) {
    const AirportWorld& w = *world_;
    std::set<const SceneObject*> listed;
    for (const ObjectHandle& h : w.hurdles) listed.insert(h.get());
    int meshes = 0;
    for (SceneObject* o : engine_->objects()) {
        if (o->tag() != "hurdle") continue;
        EXPECT_TRUE(listed.count(o)) << o->name() << " is tagged but not listed";
        const MeshRenderer* r = o->get<MeshRenderer>();
        if (!r) continue;
        ++meshes;
        const glm::mat4 m = o->world_matrix();
        for (const Vertex& v : r->mesh->vertices) {
            const glm::vec3 p = glm::vec3(m * glm::vec4(v.pos, 1.0f));
            ASSERT_FALSE(inside(w.runway_strip, p.x, p.z)) << o->name() << " at " << p.x << ", " << p.z;
        }
    }
    EXPECT_GT(meshes, 100) << "trees, hills, mountains and the buildings";
    for (const WorldBox& b : w.buildings) {
        EXPECT_FALSE(overlaps(footprint(b), w.runway_strip)) << b.name;
        ASSERT_TRUE(b.object.alive());
        EXPECT_EQ(b.object->tag(), "hurdle");
        EXPECT_NEAR(glm::distance(b.object->position(), b.centre), 0.0f, 1e-3f) << b.name;
    }
}

TEST_F(Airport, BaysHangarAndPadsFitEveryPlane) {
    const AirportWorld& w = *world_;
    float span = 0.0f, length = 0.0f;
    for (const PlaneRecord& plane : builtin_planes()) {
        span = std::max(span, plane_shape(plane).wingspan);
        length = std::max(length, plane_shape(plane).length);
    }
    ASSERT_EQ(w.parking.size(), 10u);
    for (std::size_t i = 0; i < w.parking.size(); ++i) {
        const WorldMarker& p = w.parking[i];
        EXPECT_EQ(p.name, std::string("parking_") + (i < 9 ? "0" : "") + std::to_string(i + 1));
        EXPECT_NEAR(p.heading_degrees, 90.0f, 1e-3f);
        // The longest plane fits on the apron, nose and tail, and the widest between its neighbours.
        EXPECT_TRUE(inside(w.apron_rect, p.position.x - length * 0.5f, p.position.z));
        EXPECT_TRUE(inside(w.apron_rect, p.position.x + length * 0.5f, p.position.z));
        if (i > 0) {
            EXPECT_GT(p.position.z - w.parking[i - 1].position.z, span + 5.0f);
        }
    }
    // A plane taxis straight in from the door to its stand without touching the hangar's walls.
    const glm::vec3 door = w.hangar_door.position, stand = w.hangar_stand.position;
    const glm::vec4 path{door.x - span * 0.5f - 1.0f, std::min(door.z, stand.z) - length * 0.5f,
                         door.x + span * 0.5f + 1.0f, std::max(door.z, stand.z) + length * 0.5f};
    int walls = 0;
    for (const WorldBox& b : w.buildings) {
        if (b.name.rfind("hangar_", 0) != 0) continue;
        ++walls;
        const bool overhead = b.centre.y - b.half_extents.y > 6.0f;  // the lintel and the roof pass over a plane
        if (!overhead) {
            EXPECT_FALSE(overlaps(footprint(b), path)) << b.name;
        }
    }
    EXPECT_GE(walls, 6);
    EXPECT_GT(w.config.hangar_door.x, span + 4.0f);
    // Every place to put something stands on paving, on what is drawn there.
    std::vector<const WorldMarker*> markers = {&w.runway_hold, &w.apron_centre, &w.hangar_door, &w.hangar_stand,
                                               &w.fuel_depot};
    for (const WorldMarker& m : w.parking) markers.push_back(&m);
    for (const WorldMarker& m : w.cargo_points) markers.push_back(&m);
    for (const WorldMarker* m : markers) {
        EXPECT_EQ(m->position.y, 0.0f) << m->name;
        EXPECT_EQ(w.ground_height(m->position.x, m->position.z), 0.0f) << m->name;
        ASSERT_TRUE(m->object.alive()) << m->name;
        EXPECT_NEAR(glm::distance(m->object->position(), m->position), 0.0f, 1e-3f) << m->name;
        EXPECT_EQ(w.marker(m->name), m);
    }
    EXPECT_EQ(w.marker("nowhere"), nullptr);
}

TEST_F(Airport, HillsMeetTheGroundAllRoundTheirFoot) {
    const AirportWorld& w = *world_;
    const TerrainShape shape(w.config);
    ASSERT_EQ(w.config.hills.size(), 8u);
    for (std::size_t i = 0; i < w.config.hills.size(); ++i) {
        const HillConfig& h = w.config.hills[i];
        EXPECT_GT(w.ground_height(h.position.x, h.position.y),
                  shape.height(h.position.x, h.position.y) + h.height * 0.5f)
            << "hill " << i;
        // At its rim the hill has gone under the ground: no edge hangs over a gap.
        for (int k = 0; k < 24; ++k) {
            const float a = glm::radians(15.0f * static_cast<float>(k));
            const glm::vec2 p = h.position + glm::vec2(std::cos(a), std::sin(a)) * h.radius * 0.97f;
            EXPECT_LT(w.ground_height(p.x, p.y) - shape.height(p.x, p.y), 0.3f)
                << "hill " << i << " at " << 15 * k << " degrees";
        }
    }
}

TEST_F(Airport, TreesStandOnTheGroundAwayFromTheRunwayAndTheSea) {
    const AirportWorld& w = *world_;
    EXPECT_GE(w.trees.size(), static_cast<std::size_t>(w.config.tree_count));
    for (const WorldTree& t : w.trees) {
        EXPECT_NEAR(t.position.y, w.ground_height(t.position.x, t.position.z), 1e-3f);
        EXPECT_GT(t.position.y, w.sea_level + 0.5f);
        EXPECT_FALSE(inside(w.runway_strip, t.position.x, t.position.z));
        ASSERT_TRUE(t.object.alive());
        EXPECT_EQ(t.object->tag(), "hurdle");
    }
}

TEST_F(Airport, TowerCarriesItsRadarAndHalvesHoldTheScenery) {
    const AirportWorld& w = *world_;
    ASSERT_TRUE(w.radar.alive());
    EXPECT_EQ(w.radar->name(), "radar");
    EXPECT_EQ(w.radar->parent(), w.control_tower.get());
    EXPECT_GT(w.radar->position().y, w.config.tower_height - 3.0f);
    EXPECT_EQ(engine_->find("map01"), w.map01.get());
    EXPECT_EQ(engine_->find("map02"), w.map02.get());
    // Everything solid belongs to one of the halves.
    for (const ObjectHandle& h : w.hurdles) {
        const SceneObject* o = h.get();
        while (o->parent()) o = o->parent();
        EXPECT_TRUE(o == w.map01.get() || o == w.map02.get()) << h->name();
    }
    EXPECT_EQ(w.map01->find_child("paving")->tag(), "Untagged");
    EXPECT_EQ(w.map01->find_child("ground_west")->tag(), "Untagged");
    EXPECT_NE(w.map02->find_child("mountains"), nullptr);
    ASSERT_TRUE(w.environment.alive());
    EXPECT_NE(w.environment->get<SceneEnvironment>(), nullptr);
}

// Distinct (mesh, texture, lighting, blending) groups: what the renderer draws in one call each;
// with `casters` only those that also go into the shadow pass.
std::size_t draw_groups(const RenderFrame& f, bool casters = false) {
    std::set<std::tuple<const void*, const void*, bool, bool>> groups;
    for (const DrawItem& d : f.items)
        if (!casters || (d.casts_shadow && d.material.color.a >= 0.999f))
            groups.insert({d.mesh.get(), d.material.texture.get(), d.material.unlit, d.material.color.a < 0.999f});
    return groups.size();
}

std::size_t ground_tiles(const Engine& e) {
    std::size_t n = 0;
    for (const SceneObject* o : e.objects()) n += o->name() == "ground_tile";
    return n;
}

TEST(AirportDraws, SceneryMergesIntoAFewDrawGroups) {
    Engine engine;
    build_airport_world(engine, default_airport_config());
    UiSystem ui;
    SceneFrameBuilder builder;
    RenderFrame frame;
    builder.build(engine, ui, nullptr, 2, frame);
    // Seen from above the middle, every way round (no frustum here): each ground tile is a mesh
    // of its own, everything else shares a few, at each detail.
    const std::size_t scenery = draw_groups(frame);
    const std::size_t tiles = ground_tiles(engine);
    EXPECT_GE(tiles, 12u);
    EXPECT_LE(scenery, tiles + 36u);
    EXPECT_GT(frame.items.size(), 200u) << "trees and groves are instances of a few meshes";
    // Ten planes parked add their own bodies and props, still far inside the budget.
    for (const PlaneRecord& plane : builtin_planes()) make_plane(engine, plane);
    builder.build(engine, ui, nullptr, 2, frame);
    EXPECT_LE(draw_groups(frame), scenery + 2 * builtin_planes().size());
    EXPECT_LE(draw_groups(frame) + draw_groups(frame, true) + 10, 150u)
        << "with a shadow pass for the casters and the sky, particles and UI";
}

// Every GamePlay load builds the island: a layout built again places the meshes and grids the
// first build made, and must come out as the same island; another layout gets its own.
TEST(AirportRebuild, TheSameLayoutBuiltAgainIsTheSameIslandFromTheSameMeshes) {
    AirportConfig other = default_airport_config();
    other.runway_length = 1800.0f;
    Engine first_engine, second_engine, other_engine;
    build_airport_world(other_engine, other);  // whatever was kept, the next build is made anew
    const AirportWorld first = build_airport_world(first_engine, default_airport_config());
    const AirportWorld second = build_airport_world(second_engine, default_airport_config());

    const std::vector<SceneObject*> a = first_engine.objects(), b = second_engine.objects();
    ASSERT_EQ(a.size(), b.size());
    std::size_t meshes = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i]->name(), b[i]->name()) << i;
        EXPECT_EQ(a[i]->tag(), b[i]->tag()) << a[i]->name();
        EXPECT_EQ(a[i]->world_matrix(), b[i]->world_matrix()) << a[i]->name();
        const MeshRenderer* ra = a[i]->get<MeshRenderer>();
        const MeshRenderer* rb = b[i]->get<MeshRenderer>();
        ASSERT_EQ(ra == nullptr, rb == nullptr) << a[i]->name();
        if (!ra) continue;
        EXPECT_EQ(ra->mesh, rb->mesh) << a[i]->name() << " is drawn from the mesh already made";
        EXPECT_EQ(ra->materials.front().texture, rb->materials.front().texture) << a[i]->name();
        ++meshes;
    }
    EXPECT_GT(meshes, 100u);
    ASSERT_EQ(first.trees.size(), second.trees.size());
    for (std::size_t i = 0; i < first.trees.size(); ++i) EXPECT_EQ(first.trees[i].position, second.trees[i].position);
    ASSERT_EQ(first.parking.size(), second.parking.size());
    for (std::size_t i = 0; i < first.parking.size(); ++i)
        EXPECT_EQ(first.parking[i].position, second.parking[i].position);
    EXPECT_EQ(first.paved, second.paved);
    for (float x = -1400.0f; x <= 1700.0f; x += 137.0f)
        for (float z = -2000.0f; z <= 2000.0f; z += 173.0f)
            EXPECT_EQ(first.ground_height(x, z), second.ground_height(x, z)) << x << "," << z;

    Engine again;
    const AirportWorld changed = build_airport_world(again, other);
    const SceneObject* paving_first = first_engine.find("paving");
    const SceneObject* paving_changed = again.find("paving");
    ASSERT_TRUE(paving_first && paving_changed);
    EXPECT_NE(paving_first->get<MeshRenderer>()->mesh, paving_changed->get<MeshRenderer>()->mesh);
    EXPECT_NEAR(changed.runway_rect.w - changed.runway_rect.y, 1800.0f, 1e-3f);
    EXPECT_GT(paving_changed->get<MeshRenderer>()->mesh->bounds_max.z, 890.0f) << "paving as long as its own runway";
}

TEST(AirportLayout, TheShippedFileBuildsWithoutAComplaint) {
    Engine engine;
    engine.log().start_capture();
    const AirportWorld w = build_airport_world(engine);
    EXPECT_TRUE(engine.log().captured().empty()) << engine.log().captured().front();
    EXPECT_EQ(w.runway_length, default_airport_config().runway_length);
}

TEST(AirportLayout, RunwayAndBaysFollowTheConfiguredNumbers) {
    AirportConfig c = default_airport_config();
    c.runway_length = 2000.0f;
    c.parking_count = 6;
    Engine engine;
    const AirportWorld w = build_airport_world(engine, c);
    EXPECT_NEAR(w.runway_rect.w - w.runway_rect.y, 2000.0f, 1e-3f);
    EXPECT_EQ(w.parking.size(), 6u);
    EXPECT_EQ(w.ground_height(c.runway_x, 990.0f), 0.0f);
}

// Points of a grid's mesh, by brute force: the height of the triangle under (x, z).
float mesh_height(const MeshData& m, float x, float z) {
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 a = m.vertices[m.indices[i]].pos, b = m.vertices[m.indices[i + 1]].pos,
                        c = m.vertices[m.indices[i + 2]].pos;
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        const float l1 = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float l2 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        const float l3 = 1.0f - l1 - l2;
        if (l1 >= -1e-5f && l2 >= -1e-5f && l3 >= -1e-5f) return l1 * a.y + l2 * b.y + l3 * c.y;
    }
    return NAN;
}

TEST(HeightGridSurface, AtFollowsTheTrianglesTheMeshDraws) {
    // Bumps sharper than a cell: a smooth interpolation would miss the drawn surface by metres.
    const HeightGrid grid({30.0f, -20.0f}, {80.0f, 60.0f}, 8, 6, [](float x, float z) {
        return 6.0f * std::sin(x * 0.37f) * std::cos(z * 0.29f) + 0.05f * x;
    });
    const MeshData mesh = grid.mesh([](float, float, float, float) { return glm::vec4(1.0f); });
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> ux(-9.9f, 69.9f), uz(-49.9f, 9.9f);
    for (int i = 0; i < 200; ++i) {
        const float x = ux(rng), z = uz(rng);
        ASSERT_TRUE(grid.covers(x, z));
        ASSERT_NEAR(grid.at(x, z), mesh_height(mesh, x, z), 1e-3f) << x << ", " << z;
    }
    EXPECT_FALSE(grid.covers(75.0f, 0.0f));
    EXPECT_NEAR(grid.at(500.0f, -20.0f), grid.at(70.0f, -20.0f), 1e-4f) << "outside: the nearest edge";
}

// Normals and the slope the colours see come from the neighbouring samples: on a tilted plane they
// are the plane's own everywhere, edges and corners included.
TEST(HeightGridSurface, NormalsAndSlopeOfATiltedPlaneAreItsOwn) {
    const HeightGrid grid({5.0f, 7.0f}, {40.0f, 30.0f}, 5, 3,
                          [](float x, float z) { return 0.3f * x - 0.2f * z + 4.0f; });
    std::vector<float> slopes;
    const MeshData mesh = grid.mesh([&](float x, float z, float h, float slope) {
        EXPECT_NEAR(h, 0.3f * x - 0.2f * z + 4.0f, 1e-4f);
        slopes.push_back(slope);
        return glm::vec4(1.0f);
    });
    ASSERT_EQ(mesh.vertices.size(), 24u);
    ASSERT_EQ(slopes.size(), 24u);
    const glm::vec3 n = glm::normalize(glm::vec3(-0.3f, 1.0f, 0.2f));
    for (std::size_t k = 0; k < mesh.vertices.size(); ++k) {
        EXPECT_NEAR(glm::dot(mesh.vertices[k].normal, n), 1.0f, 1e-5f) << k;
        EXPECT_NEAR(slopes[k], std::sqrt(0.13f), 1e-4f) << k;
    }
}

TEST(PaintedSurfaceTiles, MarkingsTileTheSurfaceEdgeToEdgeWithoutOverlaps) {
    const glm::vec4 base(0.3f, 0.3f, 0.3f, 1.0f), white(1.0f), yellow(1.0f, 0.8f, 0.1f, 1.0f);
    PaintedSurface s({0.0f, 0.0f}, {100.0f, 50.0f}, base);
    s.paint({10.0f, 10.0f}, {60.0f, 20.0f}, white);
    s.paint({40.0f, 5.0f}, {45.0f, 45.0f}, yellow);   // over the white: it shows where they cross
    s.paint({90.0f, -10.0f}, {120.0f, 5.0f}, white);  // clipped to the surface
    MeshData m;
    s.append_to(m, 0.0f, 0.5f);
    float top_area = 0.0f;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.pos - a.pos, c.pos - a.pos);
        if (a.normal.y > 0.5f) {
            EXPECT_GT(face.y, 0.0f) << "top faces face up";
            top_area += 0.5f * face.y;
        } else {
            // Skirts face out of the surface and hang below it.
            const glm::vec3 mid = (a.pos + b.pos + c.pos) / 3.0f;
            EXPECT_GT(glm::dot(face, mid - glm::vec3(50.0f, 0.0f, 25.0f)), 0.0f);
            EXPECT_LE(std::max({a.pos.y, b.pos.y, c.pos.y}), 0.0f);
        }
    }
    EXPECT_NEAR(top_area, 100.0f * 50.0f, 1e-2f);
    // Each point is covered by exactly one top face, in the colour last painted there.
    struct Probe {
        float x, z;
        glm::vec4 colour;
    };
    const Probe probes[] = {{5.3f, 5.7f, base},   {20.3f, 15.4f, white}, {42.3f, 15.6f, yellow}, {42.6f, 40.3f, yellow},
                            {70.3f, 15.2f, base}, {95.3f, 2.4f, white},  {95.4f, 10.3f, base}};
    for (const Probe& p : probes) {
        int covering = 0;
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                         &c = m.vertices[m.indices[i + 2]];
            if (a.normal.y < 0.5f) continue;
            const float lo_x = std::min({a.pos.x, b.pos.x, c.pos.x}), hi_x = std::max({a.pos.x, b.pos.x, c.pos.x});
            const float lo_z = std::min({a.pos.z, b.pos.z, c.pos.z}), hi_z = std::max({a.pos.z, b.pos.z, c.pos.z});
            if (p.x < lo_x || p.x > hi_x || p.z < lo_z || p.z > hi_z) continue;
            // Inside the triangle (the quads are axis-aligned, so test by the barycentric sign).
            const glm::vec2 pa(a.pos.x, a.pos.z), pb(b.pos.x, b.pos.z), pc(c.pos.x, c.pos.z), q(p.x, p.z);
            auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 w) {
                return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
            };
            const float s1 = side(pa, pb, q), s2 = side(pb, pc, q), s3 = side(pc, pa, q);
            if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) {
                ++covering;
                EXPECT_EQ(a.color, p.colour) << p.x << ", " << p.z;
            }
        }
        EXPECT_EQ(covering, 1) << p.x << ", " << p.z;
    }
}

}  // namespace
}  // namespace nq
