// The scene's physics: bodies made from shown colliders, contacts delivered to the objects a
// player would expect, hidden and destroyed objects gone at once, and the ground under a point.
#include "platform/physics/physics_system.h"

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nq {
namespace {

// Scenes are built by a lambda run through the engine; the tests then move objects by setting
// their positions and advance whole frames, so that physics sees the motion between one frame and
// the next. Contacts come back through a recording component on the boxes, while heights, rays and
// body counts are asked of the physics system directly. The records are never cleared, so an
// expected list is the object's whole history since its scene was built, in order.
constexpr float dt = 1.0f / 60.0f;

// Writes every contact its object hears: "trigger:other" or "hit:other".
struct Ears final : Behaviour {
    std::vector<std::string> heard;
    void on_trigger_enter(SceneObject& other) override { heard.push_back("trigger:" + other.name()); }
    void on_collision_enter(SceneObject& other) override { heard.push_back("hit:" + other.name()); }
};

// GoogleTest makes a new fixture for each test, so no body, contact or scene registration carries
// over from one test to the next.
struct PhysicsScene : ::testing::Test {
    Engine engine;
    PhysicsSystem physics;

    PhysicsScene() { engine.add_system(&physics); }

    // The load runs the builder before returning, so objects can be looked up by name straight
    // after this call, with no frame in between.
    void build(const std::function<void(Engine&)>& builder) {
        engine.register_scene(0, "Test", builder);
        engine.load_scene_now(0);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.frame(dt);
    }
    SceneObject& obj(const char* name) { return *engine.find(name); }
    // The reference is to the component's own list. The object must exist and carry Ears; bare
    // objects such as "base" or "hill" do not.
    std::vector<std::string>& heard(const char* name) { return obj(name).get<Ears>()->heard; }
};

// Sizes are full extents about the centre: a runway at y = -0.5 with height 1 has its top at 0.
// Without a RigidBody the box is static scenery; callers add one, or set collider flags, through
// the returned reference.
SceneObject& box(Engine& e, const char* name, glm::vec3 pos, glm::vec3 size, bool trigger = false,
                 SceneObject* parent = nullptr) {
    SceneObject& o = e.create(name, parent);
    o.set_position(pos);
    o.add<Collider>().set_box(size).set_trigger(trigger);
    o.add<Ears>();
    return o;
}

// The box reaches 2 units ahead of and behind its position in z, and 0.5 above and below it, which
// the contact and ray distances in the tests depend on.
SceneObject& plane(Engine& e, glm::vec3 pos) {
    SceneObject& o = box(e, "plane", pos, {2, 1, 4});
    o.add<RigidBody>().kinematic = true;
    return o;
}

TEST_F(PhysicsScene, KinematicBodyEnteringTriggerIsHeardOnceByBothObjects) {
    build([](Engine& e) {
        box(e, "ring", {0, 10, 20}, {6, 6, 1}, true);
        plane(e, {0, 10, 0});
    });
    // The overlap lasts several frames, so a single entry in each list shows that staying inside
    // is not reported again.
    for (int i = 0; i < 40; ++i) {  // 30 units a second, through the ring and out
        obj("plane").set_position({0, 10, 0.5f * static_cast<float>(i)});
        step();
    }
    EXPECT_EQ(heard("plane"), (std::vector<std::string>{"trigger:ring"}));
    EXPECT_EQ(heard("ring"), (std::vector<std::string>{"trigger:plane"}));
}

TEST_F(PhysicsScene, FastPlaneCrossingAThinRingWithinOneStepStillEntersIt) {
    build([](Engine& e) {
        box(e, "ring", {0, 10, 20}, {6, 6, 0.5f}, true);
        plane(e, {0, 10, 0});
    });
    // This frame settles the plane at z = 0, so the jump that follows counts as motion. Afterwards
    // its tail is at 22, beyond the ring's far face at 20.25, and neither pose touches the ring:
    // only the path between them can find it.
    step();
    obj("plane").set_position({0, 10, 24});  // 1440 units a second, past the ring in one step
    step();
    EXPECT_EQ(heard("plane"), (std::vector<std::string>{"trigger:ring"}));
}

TEST_F(PhysicsScene, PlanePutAtItsStartPoseMeetsNothingOnTheWay) {
    build([](Engine& e) {
        box(e, "water", {0, 0, 100}, {200, 20, 20}, true);
        plane(e, {0, 5, 0});
    });
    step();
    // The water fills z = 90 to 110 at the plane's height, so sweeping this move like the 24-unit
    // one above would report it. A jump of 200 units in one frame has to be taken as a placement
    // instead.
    obj("plane").set_position({0, 5, 200});  // the level's start pose, across the water
    step(3);
    EXPECT_TRUE(heard("plane").empty());
}

TEST_F(PhysicsScene, PartOfAVehicleAndTheVehicleBothHearTheObstacle) {
    build([](Engine& e) {
        box(e, "hangar", {10, 1, 0}, {2, 2, 2});
        SceneObject& truck = e.create("truck");
        // The truck has no collider of its own; its body is formed from the colliders of its two
        // children.
        truck.add<RigidBody>().kinematic = true;
        truck.add<Ears>();
        box(e, "left", {-3, 1, 0}, {1, 1, 1}, false, &truck);
        box(e, "right", {3, 1, 0}, {1, 1, 1}, false, &truck);
    });
    EXPECT_EQ(physics.body_of(obj("left")), physics.body_of(obj("right"))) << "one compound body";
    // Zero means no body. Without this check the comparison above would also hold if neither part
    // had one.
    EXPECT_NE(physics.body_of(obj("truck")), 0u);
    // The right part's face starts at x = 3.5 and the hangar's is at 9, so they meet once the
    // truck has moved 5.5, at i = 28. The left part stays well clear.
    for (int i = 1; i <= 30; ++i) {  // the right side runs into the hangar
        obj("truck").set_position({0.2f * static_cast<float>(i), 0, 0});
        step();
    }
    EXPECT_EQ(heard("right"), (std::vector<std::string>{"hit:hangar"}));
    EXPECT_TRUE(heard("left").empty());
    EXPECT_EQ(heard("truck"), (std::vector<std::string>{"hit:hangar"}));
    // The hangar hears the part that touched it first, then the vehicle that owns the part.
    EXPECT_EQ(heard("hangar"), (std::vector<std::string>{"hit:right", "hit:truck"}));
}

TEST_F(PhysicsScene, HiddenOrDestroyedObjectsLeaveTheWorldAtOnce) {
    build([](Engine& e) {
        box(e, "ring", {0, 10, 10}, {6, 6, 1}, true);
        box(e, "water", {0, 10, 30}, {6, 6, 1}, true);
        box(e, "runway", {0, -0.5f, 0}, {100, 1, 100});
        plane(e, {0, 10, 0});
    });
    EXPECT_FLOAT_EQ(physics.ground_height(0, 0), 0.0f);
    obj("runway").hide();
    EXPECT_FLOAT_EQ(physics.ground_height(0, 0), 0.0f) << "no ground left: sea level";
    obj("ring").hide();
    obj("water").destroy();
    for (int i = 1; i <= 40; ++i) {
        obj("plane").set_position({0, 10, static_cast<float>(i)});
        step();
    }
    EXPECT_TRUE(heard("plane").empty());
    // The three are the ring, the runway and the plane.
    EXPECT_EQ(physics.body_count(), 3u) << "hidden bodies wait; the destroyed one is gone";

    // Shown again, the ring is there again, where the scene has put it since.
    engine.find_all<Ears>()[0]->object().set_position({0, 10, 45});
    // Index 0 has to be the ring, the first box built. It was moved while hidden, so its body must
    // return at z = 45, not 10; the plane's nose reaches its near face at 44.5 when i passes 42.5.
    engine.find_all<Ears>()[0]->object().show();
    for (int i = 41; i <= 50; ++i) {
        obj("plane").set_position({0, 10, static_cast<float>(i)});
        step();
    }
    EXPECT_EQ(heard("plane"), (std::vector<std::string>{"trigger:ring"}));
}

TEST_F(PhysicsScene, DynamicBodyFallsOntoTheGroundAndStopsWhereItStandsWhenMadeKinematic) {
    build([](Engine& e) {
        box(e, "runway", {0, -0.5f, 0}, {100, 1, 100});
        SceneObject& crate = box(e, "crate", {0, 5, 0}, {1, 1, 1});
        crate.add<RigidBody>().mass = 10.0f;
    });
    step(120);
    EXPECT_NEAR(obj("crate").position().y, 0.5f, 0.05f) << "came to rest on the runway";
    EXPECT_EQ(heard("crate"), (std::vector<std::string>{"hit:runway"}));

    auto* rb = obj("crate").get<RigidBody>();
    rb->set_velocity({10, 0, 0});
    // Six frames at 10 units a second would cover one unit; the check below asks for half, leaving
    // room for friction.
    step(6);
    EXPECT_GT(obj("crate").position().x, 0.5f) << "pushed along";
    // Velocity must read zero at once, before another step runs.
    rb->set_kinematic(true);
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
    const glm::vec3 stopped = obj("crate").position();
    step(60);
    EXPECT_EQ(obj("crate").position(), stopped);
}

TEST_F(PhysicsScene, GroundHeightLooksThroughVehiclesAndObstaclesUnlessAskedFor) {
    build([](Engine& e) {
        box(e, "apron", {0, 1, 0}, {100, 2, 100});                                 // top at 2
        box(e, "hurdle", {10, 4, 0}, {4, 4, 4}).get<Collider>()->obstacle = true;  // top at 6
        box(e, "crate", {-10, 3, 0}, {2, 2, 2}).get<Collider>()->obstacle = true;  // top at 4
        box(e, "roof", {0, 7, 20}, {4, 2, 4});                                     // a building: its roof is ground
        box(e, "checkpoint", {0, 3, -20}, {4, 4, 4}, true);
        plane(e, {0, 30, 0});
        // A slope from y = 0 at x = 100 up to y = 10 at x = 120, as a triangle mesh.
        auto slope = std::make_shared<TriangleMesh>();
        // Both triangles wind so that their normals point up. The query at (110, 0) falls on their
        // shared diagonal, halfway up the slope, hence 5.
        slope->vertices = {{100, 0, -10}, {100, 0, 10}, {120, 10, 10}, {120, 10, -10}};
        slope->indices = {0, 1, 2, 0, 2, 3};
        e.create("hill").add<Collider>().set_mesh(slope);
    });
    struct Case {
        float x, z;
        bool obstacles;
        float want;
    };
    // At x = 10 the hurdle is skipped for the apron at 2 unless obstacles are asked for, which
    // gives 6. The checkpoint at z = -20 is a trigger and never counts as ground, and (500, 500)
    // has nothing below it, so it yields sea level.
    const Case cases[] = {
        {0, 0, false, 2.0f},   {10, 0, false, 2.0f},  {10, 0, true, 6.0f},
        {-10, 0, false, 2.0f}, {-10, 0, true, 4.0f},  {0, 20, false, 8.0f},
        {0, -20, false, 2.0f}, {110, 0, false, 5.0f}, {500, 500, false, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(physics.ground_height(c.x, c.z, c.obstacles), c.want, 1e-3f) << c.x << "," << c.z;
    EXPECT_NEAR(ground_height_at(engine, 0, 0), 2.0f, 1e-3f) << "found as the engine's ground service";

    auto hit = physics.raycast({0, 40, 0}, {0, -40, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &obj("plane"));
    // The distance is in world units: from y = 40 down to the plane's top at 30.5.
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    // The last argument names an object the ray passes through, so the apron beneath the plane
    // answers.
    hit = physics.raycast({0, 40, 0}, {0, -40, 0}, false, &obj("plane"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &obj("apron"));
}

TEST_F(PhysicsScene, ScriptedStaticObjectsAreWhereTheSceneHasPutThem) {
    build([](Engine& e) {
        box(e, "gate", {50, 10, 20}, {6, 6, 1}, true);
        plane(e, {0, 10, 0});
    });
    step();
    obj("gate").set_position({0, 10, 20});  // slid into the plane's path
    for (int i = 1; i <= 40; ++i) {
        obj("plane").set_position({0, 10, static_cast<float>(i)});
        step();
    }
    EXPECT_EQ(heard("plane"), (std::vector<std::string>{"trigger:gate"}));
}

TEST_F(PhysicsScene, SceneLoadTakesEveryBodyAway) {
    build([](Engine& e) {
        box(e, "runway", {0, -0.5f, 0}, {100, 1, 100});
        plane(e, {0, 10, 0});
    });
    step();
    // Two bodies beforehand show that the later zero comes from the load.
    EXPECT_EQ(physics.body_count(), 2u);
    engine.register_scene(1, "Empty", [](Engine&) {});
    engine.load_scene(1);
    step();
    EXPECT_EQ(physics.body_count(), 0u);
}

TEST_F(PhysicsScene, MeshOnADynamicBodyIsRefusedWithALogLine) {
    // Capture starts before the build so that a refusal logged at any point is caught. Three
    // frames and exactly one line show that it is not repeated every frame.
    engine.log().start_capture();
    build([](Engine& e) {
        auto tri = std::make_shared<TriangleMesh>();
        tri->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        tri->indices = {0, 1, 2};
        SceneObject& o = e.create("odd");
        o.add<RigidBody>();
        o.add<Collider>().set_mesh(tri);
    });
    step(3);
    EXPECT_EQ(physics.body_count(), 0u);
    ASSERT_EQ(engine.log().captured().size(), 1u);
    EXPECT_NE(engine.log().captured()[0].find("odd"), std::string::npos);
}

// Still scenery is not re-posed every step, so a move of it (or of anything it stands under)
// must still reach the world before the next step or query.
TEST_F(PhysicsScene, StaticSceneryMovedDirectlyOrThroughAParentIsMetWhereItNowStands) {
    build([](Engine& e) {
        SceneObject& base = e.create("base");
        box(e, "roof", {0, 5, 0}, {4, 1, 4}, false, &base);
        box(e, "pad", {50, 2, 0}, {4, 1, 4});
    });
    step();
    EXPECT_NEAR(physics.ground_height(0, 0), 5.5f, 1e-3f);
    EXPECT_NEAR(physics.ground_height(50, 0), 2.5f, 1e-3f);
    // The roof keeps its local height of 5 and gains the parent's 3, so its top moves to 8.5 at x
    // = 20 although the roof itself was never touched.
    obj("base").set_position({20, 3, 0});  // the roof goes with its parent
    obj("pad").set_local_position({50, 7, 0});
    step();
    EXPECT_FLOAT_EQ(physics.ground_height(0, 0), 0.0f) << "nothing left where the roof was";
    EXPECT_NEAR(physics.ground_height(20, 0), 8.5f, 1e-3f);
    EXPECT_NEAR(physics.ground_height(50, 0), 7.5f, 1e-3f);
    step(3);
    EXPECT_NEAR(physics.ground_height(20, 0), 8.5f, 1e-3f) << "unmoved since: still there";
    SceneObject& other = engine.create("other");
    // No position is set here: the roof's local (0, 5, 0) becomes its world position, so the
    // change of parent alone has to bring the body back to x = 0.
    obj("roof").set_parent(&other, false);  // keeps its local pose under a parent at the origin
    step();
    EXPECT_NEAR(physics.ground_height(0, 0), 5.5f, 1e-3f);
}

}  // namespace
}  // namespace nq
