// The level's navigation: a mesh made from the walkable surfaces of the built scene, cut by the
// obstacles standing on them, and agents whose walks move their objects.
#include "platform/nav/nav_system.h"

#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/physics/collider.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

namespace nq {
namespace {

constexpr float dt = 1.0f / 60.0f;

struct NavScene : ::testing::Test {
    Engine engine;
    NavSystem nav;

    NavScene() { engine.add_system(&nav); }
    void build(const std::function<void(Engine&)>& builder) {
        engine.register_scene(0, "Test", builder);
        engine.load_scene_now(0);
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) engine.frame(dt);
    }
};

SceneObject& ground(Engine& e, glm::vec3 centre, glm::vec3 size, bool walkable = true) {
    SceneObject& g = e.create(walkable ? "apron" : "island");
    g.set_position(centre);
    g.add<Collider>().set_box(size);
    if (walkable) g.add<NavSurface>();
    return g;
}

// A wall across the apron at z = 0 from x = -30 to x = 10: walks from south to north go round its east end.
void wall(Engine& e) {
    SceneObject& w = e.create("hangar wall");
    w.set_position({-10, 2, 0});
    w.add<Collider>().set_box({40, 4, 1});
}

SceneObject& walker(Engine& e, glm::vec3 at) {
    SceneObject& o = e.create("crew");
    o.set_position(at);
    o.add<NavAgent>().speed = 4.0f;
    return o;
}

TEST_F(NavScene, AgentWalksRoundTheObstacleToItsDestination) {
    build([](Engine& e) {
        ground(e, {0, -0.5f, 0}, {60, 1, 60});
        wall(e);
        walker(e, {-10, 0, -10});
    });
    ASSERT_NE(nav.mesh(), nullptr);
    SceneObject& crew = *engine.find("crew");
    crew.get<NavAgent>()->set_destination({-10, 0, 10});
    bool crossed_wall = false;
    for (int i = 0; i < 60 * 20; ++i) {
        const glm::vec3 before = crew.position();
        engine.frame(dt);
        const glm::vec3 after = crew.position();
        if ((before.z < 0.0f) != (after.z < 0.0f) && after.x < 10.0f) crossed_wall = true;
    }
    EXPECT_FALSE(crossed_wall) << "went through the wall";
    EXPECT_LT(glm::distance(crew.position(), glm::vec3(-10, 0, 10)), 0.5f);
}

// The crowd steers at most 30 times a second; every 60 Hz frame still moves the walker on, by
// about the same stride, so nothing stutters on screen.
TEST_F(NavScene, WalkerMovesEveryFrameByAnEvenStride) {
    build([](Engine& e) {
        ground(e, {0, -0.5f, 0}, {60, 1, 60});
        walker(e, {-20, 0, -20});
    });
    SceneObject& crew = *engine.find("crew");
    crew.get<NavAgent>()->set_destination({20, 0, -20});
    step(90);  // up to speed
    float shortest = 1e9f, longest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        const glm::vec3 before = crew.position();
        engine.frame(dt);
        const float stride = glm::distance(before, crew.position());
        shortest = std::min(shortest, stride);
        longest = std::max(longest, stride);
    }
    EXPECT_GT(shortest, 0.5f * 4.0f * dt) << "a frame left the walker standing";
    EXPECT_LT(longest, 1.5f * 4.0f * dt) << "a frame made up for one that stood";
}

TEST_F(NavScene, SlabUnderTheApronDoesNotCoverIt) {
    build([](Engine& e) {
        ground(e, {0, -4.97f, 0}, {200, 10, 200}, false);  // top a hair above the apron
        ground(e, {0, -0.5f, 0}, {60, 1, 60});
        walker(e, {-10, 0, -10});
    });
    ASSERT_NE(nav.mesh(), nullptr);
    engine.find("crew")->get<NavAgent>()->set_destination({10, 0, 10});
    step(60 * 10);
    EXPECT_LT(glm::distance(engine.find("crew")->position(), glm::vec3(10, 0, 10)), 0.5f);
}

TEST_F(NavScene, HiddenAgentStaysAndMovedAgentWalksOnFromWhereItWasPut) {
    build([](Engine& e) {
        ground(e, {0, -0.5f, 0}, {60, 1, 60});
        walker(e, {-20, 0, -20});
    });
    SceneObject& crew = *engine.find("crew");
    crew.get<NavAgent>()->set_destination({20, 0, -20});
    step(60);
    const float walked = crew.position().x + 20.0f;
    EXPECT_NEAR(walked, 3.0f, 1.5f) << "about four units a second after speeding up";
    crew.hide();
    step(60);
    EXPECT_EQ(nav.agent_count(), 0);
    crew.set_position({0, 0, 15});
    crew.show();
    step(1);
    EXPECT_NEAR(crew.position().z, 15.0f, 0.2f) << "picked up where the scene put it";
    step(60 * 15);
    EXPECT_LT(glm::distance(crew.position(), glm::vec3(20, 0, -20)), 0.5f);
}

TEST_F(NavScene, WithoutWalkableGroundThereIsNoMeshAndAgentsStayPut) {
    build([](Engine& e) {
        ground(e, {0, -0.5f, 0}, {60, 1, 60}, false);
        walker(e, {0, 0, 0}).get<NavAgent>()->set_destination({10, 0, 10});
    });
    EXPECT_EQ(nav.mesh(), nullptr);
    step(60);
    EXPECT_EQ(engine.find("crew")->position(), glm::vec3(0.0f));
}

TEST_F(NavScene, EachSceneGetsItsOwnMesh) {
    build([](Engine& e) { ground(e, {0, -0.5f, 0}, {60, 1, 60}); });
    ASSERT_NE(nav.mesh(), nullptr);
    EXPECT_TRUE(nav.mesh()->nearest_point({25, 0, 25}, {1, 1, 1}));
    engine.register_scene(1, "Small", [](Engine& e) { ground(e, {100, -0.5f, 0}, {20, 1, 20}); });
    engine.load_scene_now(1);
    ASSERT_NE(nav.mesh(), nullptr);
    EXPECT_FALSE(nav.mesh()->nearest_point({25, 0, 25}, {1, 1, 1}));
    EXPECT_TRUE(nav.mesh()->nearest_point({100, 0, 0}, {1, 1, 1}));
}

// A level loaded again (a retry, the next level on the same airport) keeps the mesh it has; a scene
// whose ground or obstacles differ gets its own. Agents walk on either.
TEST_F(NavScene, SameGroundLoadedAgainKeepsItsMeshOtherGroundBuildsAnew) {
    float wall_x = -10.0f;
    build([&wall_x](Engine& e) {
        ground(e, {0, -0.5f, 0}, {60, 1, 60});
        SceneObject& w = e.create("hangar wall");
        w.set_position({wall_x, 2, 0});
        w.add<Collider>().set_box({40, 4, 1});
        walker(e, {-10, 0, -10});
    });
    ASSERT_NE(nav.mesh(), nullptr);
    EXPECT_FALSE(nav.last_build_reused());
    const NavMesh* first = nav.mesh();
    auto walks = [this] {
        SceneObject& crew = *engine.find("crew");
        crew.get<NavAgent>()->set_destination({-10, 0, 10});
        step(60 * 20);
        return glm::distance(crew.position(), glm::vec3(-10, 0, 10)) < 1.0f;
    };

    engine.register_scene(1, "Level end", [](Engine& e) { e.create("result card"); });
    engine.load_scene_now(1);
    EXPECT_EQ(nav.mesh(), nullptr) << "a scene without walkable ground has no mesh";
    engine.load_scene_now(0);
    EXPECT_TRUE(nav.last_build_reused()) << "the level's mesh was kept through the level end";
    EXPECT_EQ(nav.mesh(), first);
    EXPECT_TRUE(walks()) << "the crowd is made anew on the kept mesh";

    wall_x = 20.0f;  // the wall now stands across the east half: the walk goes round its west end
    engine.load_scene_now(0);
    EXPECT_FALSE(nav.last_build_reused());
    ASSERT_NE(nav.mesh(), nullptr);
    EXPECT_FALSE(nav.mesh()->nearest_point({20, 0, 0}, {0.5f, 1, 0.2f})) << "the hole is where the wall is now";
    EXPECT_TRUE(walks());
}

// Ground prepared by one engine's navigation (the menu's, for the first flight) is taken by another
// that loads the same ground, but not by one whose obstacles differ.
TEST_F(NavScene, AnotherEngineLoadingTheSameGroundTakesTheMeshAlreadyBuilt) {
    auto apron = [](Engine& e) {
        ground(e, {0, -0.5f, 0}, {50, 1, 50});
        wall(e);
    };
    build(apron);
    ASSERT_NE(nav.mesh(), nullptr);
    Engine other;
    NavSystem other_nav;
    other.add_system(&other_nav);
    other.register_scene(0, "Test", apron);
    other.load_scene_now(0);
    EXPECT_TRUE(other_nav.last_build_reused());
    EXPECT_EQ(other_nav.mesh(), nav.mesh());
    walker(other, {-10, 0, -10}).get<NavAgent>()->set_destination({-10, 0, 10});
    for (int i = 0; i < 60 * 20; ++i) other.frame(dt);
    EXPECT_LT(glm::distance(other.find("crew")->position(), glm::vec3(-10, 0, 10)), 1.0f);

    other.register_scene(1, "Other", [](Engine& e) { ground(e, {0, -0.5f, 0}, {50, 1, 50}); });
    other.load_scene_now(1);
    EXPECT_FALSE(other_nav.last_build_reused());
    EXPECT_NE(other_nav.mesh(), nav.mesh());
}

}  // namespace
}  // namespace nq
