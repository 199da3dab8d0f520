#include "platform/nav/nav_crowd.h"

#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_test_scenes.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace nq {
namespace {

constexpr float frame = 1.0f / 60.0f;
constexpr float reach = 0.5f;  // the walkers' reach distance

class NavCrowdTest : public ::testing::Test {
protected:
    std::unique_ptr<NavMesh> mesh = test::build_or_fail(test::walled_field());
    NavCrowd crowd{*mesh};

    // Steps frames until the agent is within reach of goal; the frame count, or -1 after max_frames.
    // The destination is given again every frame, as the path-finding walkers do.
    int walk(AgentId id, glm::vec3 goal, int max_frames) {
        for (int f = 0; f < max_frames; ++f) {
            if (glm::distance(crowd.position(id), goal) < reach) return f;
            crowd.set_destination(id, goal);
            crowd.update(frame);
        }
        return -1;
    }
};

TEST_F(NavCrowdTest, AgentWalksToItsDestinationAtAboutItsTopSpeed) {
    AgentParams params;
    params.max_speed = 3.5f;
    const AgentId id = crowd.add({10.0f, 0.0f, 20.0f}, params);
    ASSERT_NE(id, invalid_agent);
    EXPECT_NEAR(crowd.position(id).x, 10.0f, 0.01f);

    const glm::vec3 goal{40.0f, 0.0f, 20.0f};
    ASSERT_TRUE(crowd.set_destination(id, goal));
    float top = 0.0f;
    int frames = 0;
    for (; frames < 1200 && glm::distance(crowd.position(id), goal) >= reach; ++frames) {
        crowd.update(frame);
        top = std::max(top, glm::length(crowd.velocity(id)));
    }
    // 29.5 m at 3.5 m/s is 8.4 s; allow for speeding up and slowing down.
    EXPECT_GT(frames, 8.4f * 60);
    EXPECT_LT(frames, 9.5f * 60);
    EXPECT_NEAR(top, 3.5f, 0.1f);
}

TEST_F(NavCrowdTest, AgentWalksRoundTheWall) {
    const AgentId id = crowd.add({40.0f, 0.0f, 20.0f}, {});
    const glm::vec3 goal{40.0f, 0.0f, 80.0f};
    ASSERT_TRUE(crowd.set_destination(id, goal));
    glm::vec3 last = crowd.position(id);
    int frames = 0;
    for (; frames < 60 * 60 && glm::distance(last, goal) >= reach; ++frames) {
        crowd.update(frame);
        const glm::vec3 now = crowd.position(id);
        ASSERT_FALSE(test::crosses_wall(last, now, 0.3f)) << "frame " << frames;
        last = now;
    }
    // About 100 m round the end at 3.5 m/s: 29 s.
    EXPECT_LT(frames, 35 * 60);
}

TEST_F(NavCrowdTest, AgentsWalkingHeadOnPassWithoutOverlapping) {
    const glm::vec3 west{30.0f, 0.0f, 20.0f}, east{70.0f, 0.0f, 20.0f};
    const AgentId a = crowd.add(west, {}), b = crowd.add(east, {});
    ASSERT_TRUE(crowd.set_destination(a, east));
    ASSERT_TRUE(crowd.set_destination(b, west));
    float closest = 100.0f;
    for (int f = 0; f < 20 * 60; ++f) {
        crowd.update(frame);
        closest = std::min(closest, glm::distance(crowd.position(a), crowd.position(b)));
    }
    EXPECT_GE(closest, 0.95f) << "two radii of 0.5";
    EXPECT_LT(glm::distance(crowd.position(a), east), reach);
    EXPECT_LT(glm::distance(crowd.position(b), west), reach);
}

TEST_F(NavCrowdTest, OffMeshDestinationSnapsToTheNearestWalkablePoint) {
    const AgentId id = crowd.add({90.0f, 0.0f, 20.0f}, {});
    // 2 m beyond the field's east edge: walked to the edge (less the 0.6 m margin).
    const glm::vec3 beyond{102.0f, 0.0f, 20.0f};
    ASSERT_TRUE(crowd.set_destination(id, beyond));
    for (int f = 0; f < 10 * 60; ++f) crowd.update(frame);
    EXPECT_NEAR(crowd.position(id).x, 100.0f - 0.6f, 0.35f);
    EXPECT_NEAR(crowd.position(id).z, 20.0f, 0.2f);

    // Nothing within reach of the search: refused, and the agent stands still.
    EXPECT_FALSE(crowd.set_destination(id, {300.0f, 0.0f, 20.0f}));
    const glm::vec3 stood = crowd.position(id);
    for (int f = 0; f < 60; ++f) crowd.update(frame);
    EXPECT_LT(glm::distance(crowd.position(id), stood), 0.01f);
    EXPECT_FALSE(crowd.set_destination(id, {300.0f, 0.0f, 20.0f})) << "repeated refusal";
    EXPECT_EQ(crowd.add({300.0f, 0.0f, 20.0f}, {}), invalid_agent);
}

TEST_F(NavCrowdTest, TeleportedAgentKeepsItsDestination) {
    const AgentId id = crowd.add({10.0f, 0.0f, 20.0f}, {});
    const glm::vec3 goal{40.0f, 0.0f, 80.0f};
    ASSERT_TRUE(crowd.set_destination(id, goal));
    crowd.update(frame);
    ASSERT_TRUE(crowd.teleport(id, {40.0f, 0.0f, 70.0f}));
    EXPECT_LT(glm::distance(crowd.position(id), glm::vec3(40.0f, 0.0f, 70.0f)), 0.01f);
    EXPECT_EQ(glm::length(crowd.velocity(id)), 0.0f);
    // 10 m straight on, not the 100 m round the wall from the old place.
    EXPECT_GT(walk(id, goal, 5 * 60), 0);
    EXPECT_FALSE(crowd.teleport(id, {300.0f, 0.0f, 0.0f}));
}

TEST_F(NavCrowdTest, RemovedAgentIdNeverReachesANewerAgent) {
    const AgentId first = crowd.add({10.0f, 0.0f, 10.0f}, {});
    crowd.remove(first);
    const AgentId second = crowd.add({20.0f, 0.0f, 10.0f}, {});
    EXPECT_NE(first, second);
    EXPECT_FALSE(crowd.contains(first));
    EXPECT_EQ(crowd.size(), 1);
    EXPECT_FALSE(crowd.set_destination(first, {30.0f, 0.0f, 10.0f}));
    EXPECT_EQ(crowd.position(first), glm::vec3(0.0f));
    crowd.remove(first);
    EXPECT_TRUE(crowd.contains(second));
}

// Two walls across the field with gaps at opposite ends: a 215 m detour over many small tiles,
// too long to plan within one frame. Re-planning on every repeat of the destination would keep
// the agent on its first, partial plan, which runs into the first wall.
TEST(NavCrowd, RepeatingTheDestinationEveryFrameDoesNotStallALongDetour) {
    NavGeometry g;
    g.add_ground_rect({0.0f, 0.0f}, {100.0f, 100.0f}, 0.0f);
    g.add_box({48.0f, 1.5f, 33.3f}, {48.0f, 1.5f, 0.5f});  // gap at the east end
    g.add_box({52.0f, 1.5f, 66.6f}, {48.0f, 1.5f, 0.5f});  // gap at the west end
    NavBuildSettings small_tiles;
    small_tiles.tile_size = 32;
    const auto mesh = test::build_or_fail(g, small_tiles);
    ASSERT_TRUE(mesh);
    NavCrowd crowd(*mesh);
    const AgentId id = crowd.add({50.0f, 0.0f, 2.0f}, {});
    const glm::vec3 goal{50.0f, 0.0f, 98.0f};
    int frames = 0;
    for (; frames < 90 * 60 && glm::distance(crowd.position(id), goal) >= reach; ++frames) {
        crowd.set_destination(id, goal);
        crowd.update(frame);
    }
    EXPECT_LT(frames, 70 * 60) << "stuck at z = " << crowd.position(id).z;
}

TEST(NavCrowd, FullCrowdRefusesMoreAgents) {
    const auto mesh = test::build_or_fail(test::walled_field());
    NavCrowd crowd(*mesh, 2);
    EXPECT_NE(crowd.add({10.0f, 0.0f, 10.0f}, {}), invalid_agent);
    EXPECT_NE(crowd.add({20.0f, 0.0f, 10.0f}, {}), invalid_agent);
    EXPECT_EQ(crowd.add({30.0f, 0.0f, 10.0f}, {}), invalid_agent);
}

}  // namespace
}  // namespace nq
