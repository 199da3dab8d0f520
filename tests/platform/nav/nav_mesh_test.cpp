/*
 * Checks navigation meshes from input geometry to finished walk. The tests build a mesh through
 * build_or_fail, mostly on the shared walled field, then question it with nearest_point, find_path
 * and the tile and polygon counts. Expected values follow from the geometry: wall and field edges
 * are pulled in by the agent radius, and tile counts come from the covered area. The last test
 * goes the other way: bad_builds supplies one broken input per row, and each must yield no mesh
 * and a message naming the cause.
 */
#include "platform/nav/nav_mesh.h"

#include "platform/nav/nav_test_scenes.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nq {
namespace {

using test::build_or_fail;
using test::walled_field;

// Adds up the straight pieces between neighbouring points; starting at 1 makes an empty or
// one-point path 0 long.
float length(const std::vector<glm::vec3>& points) {
    float sum = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) sum += glm::distance(points[i - 1], points[i]);
    return sum;
}

TEST(NavMesh, PathGoesRoundTheWallNotThroughIt) {
    const auto mesh = build_or_fail(walled_field());
    ASSERT_TRUE(mesh);
    // Both ends share x = 40 on opposite sides of the wall, which spans x = 0 to 80 at z = 50, so
    // the straight line is blocked.
    const glm::vec3 from{40.0f, 0.0f, 20.0f}, to{40.0f, 0.0f, 80.0f};
    const NavPath path = mesh->find_path(from, to);

    ASSERT_EQ(path.status, PathStatus::complete);
    // Two points would be a single straight segment through the wall, so a valid route needs at
    // least one corner between its ends.
    ASSERT_GE(path.points.size(), 3u);
    EXPECT_LT(glm::distance(path.points.front(), from), 0.3f);
    EXPECT_LT(glm::distance(path.points.back(), to), 0.3f);
    bool rounds_the_end = false;
    for (std::size_t i = 1; i < path.points.size(); ++i) {
        EXPECT_FALSE(test::crosses_wall(path.points[i - 1], path.points[i])) << "segment " << i;
        rounds_the_end = rounds_the_end || path.points[i].x > test::wall_end_x;
    }
    EXPECT_TRUE(rounds_the_end);
    // Round the east end and back: about 2 x hypot(40, 30) = 100 m, against 60 m straight.
    EXPECT_NEAR(length(path.points), 100.0f, 5.0f);
}

TEST(NavMesh, ObstaclesLeaveNoWalkableSurfaceUnderOrOnThem) {
    NavGeometry g = test::walled_field();
    // The sizes are half extents: the hut reaches from y = 0 to 4 and the wing below from y = 3 to
    // 4, which is why both tops are probed at y = 4.
    g.add_box({20.0f, 2.0f, 80.0f}, {5.0f, 2.0f, 5.0f}, 30.0f);  // a 10 m hut, turned
    g.add_box({70.0f, 3.5f, 20.0f}, {4.0f, 0.5f, 4.0f});         // a wing 3 m up: walk under it
    const auto mesh = build_or_fail(g);
    ASSERT_TRUE(mesh);
    // Small half extents keep a query from snapping to good floor nearby. Walkable ground starts
    // 0.5 + 0.6 = 1.1 m from the wall's centre line, out of reach of 0.2 m.
    const glm::vec3 tight{0.2f, 0.5f, 0.2f};
    EXPECT_FALSE(mesh->nearest_point({40.0f, 0.0f, test::wall_z}, tight)) << "floor inside the wall";
    EXPECT_FALSE(mesh->nearest_point({20.0f, 0.0f, 80.0f}, tight)) << "floor inside the hut";
    EXPECT_FALSE(mesh->nearest_point({20.0f, 4.0f, 80.0f}, tight)) << "roof of the hut";
    EXPECT_TRUE(mesh->nearest_point({70.0f, 0.0f, 20.0f}, tight)) << "under the wing";
    EXPECT_FALSE(mesh->nearest_point({70.0f, 4.0f, 20.0f}, tight)) << "on the wing";
    // The mesh keeps the agent radius (0.6) clear of the wall face.
    const auto beside = mesh->nearest_point({40.0f, 0.0f, test::wall_z}, {2.0f, 4.0f, 2.0f});
    ASSERT_TRUE(beside);
    // The query sits on the wall's centre line, so either side may win; abs accepts both, about
    // 1.1 m away.
    EXPECT_NEAR(std::abs(beside->z - test::wall_z), test::wall_half_thickness + 0.6f, 0.35f);
    EXPECT_NEAR(beside->y, 0.0f, 0.05f) << "the mesh lies on the ground, not a voxel above it";
}

TEST(NavMesh, OffMeshAndUnreachableEndsSayWhatHappened) {
    NavGeometry g = walled_field();
    g.add_ground_rect({120.0f, 40.0f}, {140.0f, 60.0f}, 0.0f);  // an island no walk reaches
    const auto mesh = build_or_fail(g);
    ASSERT_TRUE(mesh);
    const glm::vec3 field{90.0f, 0.0f, 50.0f};

    EXPECT_FALSE(mesh->nearest_point({200.0f, 0.0f, 200.0f}));
    const auto edge = mesh->nearest_point({110.0f, 0.0f, 20.0f}, {15.0f, 4.0f, 15.0f});
    ASSERT_TRUE(edge);
    // The search reaches from x = 110 back to 95, and the mesh ends one agent radius inside the
    // field's edge, at about 99.4.
    EXPECT_NEAR(edge->x, 100.0f - 0.6f, 0.35f);

    // One end is on the mesh in each of these two calls, so the status must tell which end failed.
    const NavPath no_end = mesh->find_path(field, {200.0f, 0.0f, 200.0f});
    EXPECT_EQ(no_end.status, PathStatus::no_end);
    EXPECT_TRUE(no_end.points.empty());
    const NavPath no_start = mesh->find_path({200.0f, 0.0f, 200.0f}, field);
    EXPECT_EQ(no_start.status, PathStatus::no_start);
    EXPECT_TRUE(no_start.points.empty());

    // The goal is on the island's own mesh, so the end is found; only the 20 m gap stops the walk.
    // That makes it partial rather than no_end.
    const NavPath to_island = mesh->find_path(field, {130.0f, 0.0f, 50.0f}, {2.0f, 4.0f, 2.0f});
    EXPECT_EQ(to_island.status, PathStatus::partial);
    ASSERT_FALSE(to_island.points.empty());
    EXPECT_NEAR(to_island.points.back().x, 100.0f - 0.6f, 0.35f) << "stops at the field's edge nearest the island";
}

TEST(NavMesh, BuildAreaKeepsOnlyTheGroundInsideIt) {
    NavGeometry g;
    g.add_ground_rect({-500.0f, -500.0f}, {500.0f, 500.0f}, 0.0f);
    NavBuildSettings s;
    // The ground is 1000 m square, but only this box should be built. The probes below miss it by
    // 20 m in z, 10 m in x and 30 m in x.
    s.area = NavBox{{0.0f, -1.0f, 0.0f}, {60.0f, 5.0f, 40.0f}};
    const auto mesh = build_or_fail(g, s);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->nearest_point({30.0f, 0.0f, 20.0f}));
    EXPECT_FALSE(mesh->nearest_point({30.0f, 0.0f, 60.0f}));
    EXPECT_FALSE(mesh->nearest_point({70.0f, 0.0f, 20.0f}));
    EXPECT_FALSE(mesh->nearest_point({-30.0f, 0.0f, 20.0f}));
    // 60 m x 40 m of 38.4 m tiles.
    EXPECT_EQ(mesh->tile_count(), 4);
}

TEST(NavMesh, ParallelBuildMatchesTheSingleThreadedOne) {
    NavBuildSettings one, four;
    one.threads = 1;
    four.threads = 4;
    const auto a = build_or_fail(walled_field(), one);
    const auto b = build_or_fail(walled_field(), four);
    ASSERT_TRUE(a && b);
    // 100 / 38.4 rounds up to 3 tiles a side, so there is enough work for four threads to finish
    // out of order.
    EXPECT_EQ(a->tile_count(), 9);
    EXPECT_EQ(a->tile_count(), b->tile_count());
    EXPECT_EQ(a->polygon_count(), b->polygon_count());
    // Compared without tolerance: the thread count must not change a path at all.
    EXPECT_EQ(a->find_path({40, 0, 20}, {40, 0, 80}).points, b->find_path({40, 0, 20}, {40, 0, 80}).points);
}

struct BadBuild {
    const char* name;
    NavGeometry geometry;
    NavBuildSettings settings;
    const char* says;  // part of the error message
};

// Most rows copy the valid field and break one thing, so the expected message can only come from
// that fault.
std::vector<BadBuild> bad_builds() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<BadBuild> cases;
    cases.push_back({"empty", {}, {}, "no ground triangles"});
    NavGeometry field = walled_field();

    NavGeometry ragged = field;
    ragged.tris.pop_back();
    cases.push_back({"ragged index list", ragged, {}, "multiple of 3"});
    NavGeometry stray = field;
    // The index count stays a multiple of 3, so this gets past the ragged-list check and tests the
    // range alone.
    stray.tris[2] = 99;
    cases.push_back({"index out of range", stray, {}, "out of range"});
    NavGeometry not_finite = field;
    not_finite.verts[1].y = nan;
    cases.push_back({"NaN vertex", not_finite, {}, "not finite"});
    NavGeometry flat_obstacle = field;
    flat_obstacle.obstacles[0].footprint.resize(2);
    cases.push_back({"obstacle without a footprint", flat_obstacle, {}, "footprint"});

    NavBuildSettings zero_cell;
    zero_cell.cell_size = 0.0f;
    cases.push_back({"zero cell size", field, zero_cell, "settings"});
    NavBuildSettings elsewhere;
    elsewhere.area = NavBox{{500.0f, -1.0f, 500.0f}, {600.0f, 1.0f, 600.0f}};
    cases.push_back({"build area off the ground", field, elsewhere, "build area"});

    NavGeometry cliff;  // one vertical face: nothing to stand on
    cliff.verts = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
    cliff.tris = {0, 1, 2, 0, 2, 3};
    // Real ground at y = -50, so the build has a level surface to consider; the box below fills y
    // = -50 to 0 and overhangs it by 1 m on each side.
    cliff.add_ground_rect({0, 0}, {10, 10}, -50.0f);
    cliff.add_box({5, -25, 5}, {6, 25, 6});  // covers all the ground below
    cases.push_back({"no walkable surface", cliff, {}, "no walkable surface"});
    return cases;
}

TEST(NavMesh, BadInputGivesAClearErrorAndNoMesh) {
    for (const BadBuild& c : bad_builds()) {
        // Fresh for each row, so a message left by an earlier case cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(NavMesh::build(c.geometry, c.settings, &error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(NavMesh::build(c.geometry, c.settings)) << c.name << " without an error string";
    }
    std::string error;
    // This overload takes the settings third and must report empty ground the same way.
    EXPECT_FALSE(NavMesh::build({}, {}, NavBuildSettings{}, &error));
    EXPECT_NE(error.find("no ground triangles"), std::string::npos) << error;
}

}  // namespace
}  // namespace nq
