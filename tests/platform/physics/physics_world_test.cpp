#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace nq {
namespace {

constexpr float dt = 1.0f / 60.0f;
constexpr float g = 9.81f;

BodyDesc box(glm::vec3 half, glm::vec3 position, BodyKind kind, bool trigger = false) {
    BodyDesc d;
    d.shapes = {ShapeDesc::box(half)};
    d.kind = kind;
    d.trigger = trigger;
    d.position = position;
    return d;
}

// A flat square of ground at height y, made of triangles.
BodyDesc ground_mesh(float half_size, float y) {
    BodyDesc d;
    d.shapes = {ShapeDesc::mesh({{-half_size, y, -half_size},
                                 {half_size, y, -half_size},
                                 {half_size, y, half_size},
                                 {-half_size, y, half_size}},
                                {0, 2, 1, 0, 3, 2})};
    return d;
}

// Separation of two axis-aligned boxes (negative when they overlap), exact when they are apart
// along one axis only, as in every case below.
float gap(glm::vec3 ca, glm::vec3 ha, glm::vec3 cb, glm::vec3 hb) {
    const glm::vec3 d = glm::abs(ca - cb) - (ha + hb);
    return std::max({d.x, d.y, d.z});
}

// Where a body is after n steps: kinematic ones are flown at constant velocity by the test, dynamic
// ones are integrated by Bullet's semi-implicit Euler (velocity first, then position).
glm::vec3 position_after(glm::vec3 start, glm::vec3 velocity, bool gravity, int n) {
    const float fall = gravity ? g * dt * dt * static_cast<float>(n * (n + 1)) / 2.0f : 0.0f;
    return start + velocity * (dt * static_cast<float>(n)) - glm::vec3(0.0f, fall, 0.0f);
}

struct ContactCase {
    const char* name;
    BodyKind mover;
    glm::vec3 start, velocity;
    bool gravity;
    glm::vec3 mover_offset;  // the mover's box sits here inside its body (a compound when not zero)
    float mover_scale;
    BodyKind target_kind;
    bool target_trigger;
    bool target_mesh;  // a mesh ground whose top is at y = 0 instead of the box below
    glm::vec3 target_center, target_half;
};

const glm::vec3 slab_center{0.0f, -1.0f, 0.0f}, slab_half{20.0f, 1.0f, 20.0f};  // top at y = 0
const glm::vec3 gate_center{11.0f, 0.0f, 0.0f}, gate_half{1.0f, 5.0f, 5.0f};    // x in [10, 12]
const glm::vec3 no_offset{0.0f};

// One case a row, read across: kept out of the layout tool.
// clang-format off
const ContactCase contact_cases[] = {
    {"KinematicFlownIntoTrigger", BodyKind::kinematic, {0, 0, 0}, {6.3f, 0, 0}, false, no_offset, 1,
     BodyKind::static_body, true, false, gate_center, gate_half},
    {"DynamicCoastingIntoTrigger", BodyKind::dynamic, {0, 0, 0}, {6.3f, 0, 0}, false, no_offset, 1,
     BodyKind::static_body, true, false, gate_center, gate_half},
    {"DynamicFallingIntoTrigger", BodyKind::dynamic, {0, 10.2f, 0}, {0, 0, 0}, true, no_offset, 1,
     BodyKind::static_body, true, false, slab_center, slab_half},
    {"ScaledCompoundWingEntersTriggerFirst", BodyKind::kinematic, {-6, 0, 0}, {6.3f, 0, 0}, false, {1.5f, 0, 0}, 2,
     BodyKind::static_body, true, false, gate_center, gate_half},
    {"KinematicIntoKinematicTrigger", BodyKind::kinematic, {0, 0, 0}, {6.3f, 0, 0}, false, no_offset, 1,
     BodyKind::kinematic, true, false, gate_center, gate_half},
    {"KinematicFlownIntoStaticHurdle", BodyKind::kinematic, {0, 0, 0}, {6.3f, 0, 0}, false, no_offset, 1,
     BodyKind::static_body, false, false, gate_center, gate_half},
    {"KinematicFlownIntoMeshGround", BodyKind::kinematic, {0, 3.12f, 0}, {0, -4.2f, 0}, false, no_offset, 1,
     BodyKind::static_body, false, true, slab_center, slab_half},
    {"DynamicFallingOntoStaticBox", BodyKind::dynamic, {0, 10.2f, 0}, {0, 0, 0}, true, no_offset, 1,
     BodyKind::static_body, false, false, slab_center, slab_half},
    {"DynamicFallingOntoMeshGround", BodyKind::dynamic, {0, 10.2f, 0}, {0, 0, 0}, true, no_offset, 1,
     BodyKind::static_body, false, true, slab_center, slab_half},
    {"DynamicFallingOntoKinematicPlatform", BodyKind::dynamic, {0, 10.2f, 0}, {0, 0, 0}, true, no_offset, 1,
     BodyKind::kinematic, false, false, slab_center, slab_half},
};
// clang-format on

void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class ContactOnTheExactStep : public testing::TestWithParam<ContactCase> {};

// Every contact is reported once, on the step whose final poses first touch (solids within
// touch_slop, triggers overlapping), and never again while the bodies stay together: the
// falling boxes land and rest there for the rest of the four seconds.
TEST_P(ContactOnTheExactStep, ReportedOnceOnTheStepItBegins) {
    const ContactCase& c = GetParam();
    const glm::vec3 half{0.5f};
    const float threshold = c.target_trigger ? 0.0f : PhysicsWorld::touch_slop;
    auto gap_at = [&](int n) {
        const glm::vec3 centre = position_after(c.start, c.velocity, c.gravity, n) + c.mover_offset * c.mover_scale;
        return gap(centre, half * c.mover_scale, c.target_center, c.target_half);
    };
    int expected = 1;
    while (gap_at(expected) > threshold) ++expected;
    // The data keep clear of the boundary, so float rounding cannot move the answer by a step.
    ASSERT_GT(gap_at(expected - 1), threshold + 0.01f) << c.name;
    ASSERT_LT(gap_at(expected), -0.01f) << c.name;

    PhysicsWorld world;
    if (!c.gravity) world.set_gravity(glm::vec3(0.0f));
    BodyDesc target = c.target_mesh ? ground_mesh(20.0f, 0.0f) : box(c.target_half, c.target_center, c.target_kind);
    target.kind = c.target_kind;
    target.trigger = c.target_trigger;
    const BodyId target_id = world.add(target);
    BodyDesc mover = box(half, c.start, c.mover);
    mover.shapes[0].offset = c.mover_offset;
    mover.scale = glm::vec3(c.mover_scale);
    const BodyId mover_id = world.add(mover);
    world.set_velocity(mover_id, c.velocity);

    std::vector<int> steps;
    for (int n = 1; n <= 240; ++n) {
        if (c.mover == BodyKind::kinematic)
            world.set_pose(mover_id, position_after(c.start, c.velocity, false, std::min(n, expected + 5)),
                           glm::quat(1, 0, 0, 0));
        for (const ContactEvent& e : world.step(dt)) {
            EXPECT_EQ(e.trigger, c.target_trigger);
            if (c.target_trigger) {
                EXPECT_EQ(e.a, target_id);
            }
            EXPECT_EQ(std::min(e.a, e.b), target_id);
            EXPECT_EQ(std::max(e.a, e.b), mover_id);
            steps.push_back(n);
        }
    }
    EXPECT_EQ(steps, std::vector<int>{expected}) << c.name;
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, ContactOnTheExactStep, testing::ValuesIn(contact_cases),
                         [](const testing::TestParamInfo<ContactCase>& info) { return info.param.name; });

TEST(PhysicsWorld, TriggerReportsEachVisitOnce) {
    PhysicsWorld world;
    const BodyId ring = world.add(box(gate_half, gate_center, BodyKind::static_body, true));
    const BodyId plane = world.add(box(glm::vec3(0.5f), glm::vec3(0.0f), BodyKind::kinematic));
    // In at 0.1 m a step, wait inside, back out well clear, wait, and in again.
    auto x = [](int i) { return 0.05f + 0.1f * static_cast<float>(i); };
    std::vector<float> path;
    for (int i = 0; i <= 110; ++i) path.push_back(x(i));
    path.insert(path.end(), 30, x(110));
    for (int i = 110; i >= 0; --i) path.push_back(x(i));
    path.insert(path.end(), 30, x(0));
    for (int i = 0; i <= 110; ++i) path.push_back(x(i));

    std::vector<std::size_t> entries;
    for (std::size_t n = 0; n < path.size(); ++n) {
        world.set_pose(plane, glm::vec3(path[n], 0, 0), glm::quat(1, 0, 0, 0));
        for (const ContactEvent& e : world.step(dt)) {
            EXPECT_TRUE(e.trigger && e.a == ring && e.b == plane);
            entries.push_back(n);
        }
    }
    // The box's leading face passes x = 10 once its centre is past 9.5 m: pose 95 of each approach.
    const std::size_t second_approach = 111 + 30 + 111 + 30;
    EXPECT_EQ(entries, (std::vector<std::size_t>{95, second_approach + 95}));
}

struct SweepCase {
    const char* name;
    BodyKind mover;
    bool trigger;  // the thin wall is a trigger (an entry) or a solid hurdle (a collision)
};

const SweepCase sweep_cases[] = {
    {"KinematicThroughThinTrigger", BodyKind::kinematic, true},
    {"DynamicThroughThinTrigger", BodyKind::dynamic, true},
    {"KinematicThroughThinHurdle", BodyKind::kinematic, false},
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class FastBodySweep : public testing::TestWithParam<SweepCase> {};

// At 120 m/s a step is 2 m: neither the pose before nor the pose after overlaps a 0.2 m wall.
TEST_P(FastBodySweep, PassingThroughWithinOneStepIsAContact) {
    const SweepCase& c = GetParam();
    const float speed = 120.0f, radius = 0.25f, x0 = 0.5f;
    const float wall_x = 10.0f, wall_half = 0.1f;
    for (int n = 0; n <= 10; ++n) {
        const float x = x0 + speed * dt * static_cast<float>(n);
        ASSERT_GT(std::abs(x - wall_x), radius + wall_half + 0.1f) << "pose " << n << " touches the wall";
    }
    PhysicsWorld world;
    world.set_gravity(glm::vec3(0.0f));
    const BodyId wall = world.add(box({wall_half, 5, 5}, {wall_x, 0, 0}, BodyKind::static_body, c.trigger));
    BodyDesc ball;
    ball.shapes = {ShapeDesc::sphere(radius)};
    ball.kind = c.mover;
    ball.position = {x0, 0, 0};
    const BodyId id = world.add(ball);
    world.set_velocity(id, {speed, 0, 0});

    std::vector<int> steps;
    for (int n = 1; n <= 10; ++n) {
        if (c.mover == BodyKind::kinematic)
            world.set_pose(id, {x0 + speed * dt * static_cast<float>(n), 0, 0}, glm::quat(1, 0, 0, 0));
        for (const ContactEvent& e : world.step(dt)) {
            EXPECT_EQ(e.trigger, c.trigger);
            EXPECT_EQ(e.a, wall);
            EXPECT_EQ(e.b, id);
            steps.push_back(n);
        }
    }
    EXPECT_EQ(steps, std::vector<int>{5}) << c.name;  // between x = 8.5 and x = 10.5
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, FastBodySweep, testing::ValuesIn(sweep_cases),
                         [](const testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

// A capsule (a wheel, a walking figure) let go just above the ground is held a hair off it by
// Bullet's solver for a while before the distance crosses zero; it has landed all the same.
TEST(PhysicsWorld, SettlingBodyCollidesOnceAsItComesToRest) {
    PhysicsWorld world;
    const BodyId ground = world.add(box(slab_half, slab_center, BodyKind::static_body));
    BodyDesc figure;
    figure.shapes = {ShapeDesc::capsule(0.25f, 1.0f)};
    figure.kind = BodyKind::dynamic;
    figure.position = {0, 0.503f, 0};
    const BodyId id = world.add(figure);
    int landed = 0;
    std::vector<int> steps;
    for (int n = 1; n <= 300; ++n) {
        for (const ContactEvent& e : world.step(dt)) {
            EXPECT_TRUE(!e.trigger && e.a == ground && e.b == id);
            steps.push_back(n);
        }
        if (landed == 0 && world.pose(id).position.y < 0.501f) landed = n;
    }
    ASSERT_GT(landed, 0);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_LE(steps[0], landed);
}

// A world keeps its contact pools small; a scene with more resting pairs than they hold still
// simulates and reports every one: 150 boxes dropped side by side onto the ground each land and
// come to rest on it.
TEST(PhysicsWorld, MoreRestingBodiesThanThePoolsHoldAllLandAndStay) {
    PhysicsWorld world;
    const BodyId ground = world.add(box({40.0f, 1.0f, 40.0f}, slab_center, BodyKind::static_body));
    std::vector<BodyId> boxes;
    for (int i = 0; i < 150; ++i) {
        const glm::vec3 at{-30.0f + 4.0f * static_cast<float>(i % 15), 1.0f,
                           -30.0f + 4.0f * static_cast<float>(i / 15)};
        boxes.push_back(world.add(box({0.5f, 0.5f, 0.5f}, at, BodyKind::dynamic)));
    }
    std::vector<int> landings(boxes.size(), 0);
    for (int n = 0; n < 240; ++n) {
        for (const ContactEvent& e : world.step(dt)) {
            ASSERT_EQ(e.a, ground);
            const auto it = std::find(boxes.begin(), boxes.end(), e.b);
            ASSERT_NE(it, boxes.end());
            ++landings[static_cast<std::size_t>(it - boxes.begin())];
        }
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_GE(landings[i], 1) << "box " << i;
        EXPECT_NEAR(world.pose(boxes[i]).position.y, 0.5f, 0.02f) << "box " << i;
    }
}

// A kinematic wheel skimming the runway dips in and rises a centimetre at every bump: one
// collision, until it lifts clear and comes down again.
TEST(PhysicsWorld, SkimmingBodyCollidesOnceUntilItLiftsClear) {
    PhysicsWorld world;
    world.add(box(slab_half, slab_center, BodyKind::static_body));
    const BodyId wheel = world.add(box(glm::vec3(0.5f), {0, 0.6f, 0}, BodyKind::kinematic));
    auto height = [](int n) {
        if (n >= 100 && n < 130) return 0.5f;  // off the ground
        return (n % 8 < 4) ? -0.001f : 0.01f;
    };
    std::vector<int> steps;
    for (int n = 1; n <= 200; ++n) {
        world.set_pose(wheel, {0.02f * static_cast<float>(n % 5), 0.5f + height(n), 0}, glm::quat(1, 0, 0, 0));
        for (const ContactEvent& e : world.step(dt)) {
            EXPECT_FALSE(e.trigger);
            steps.push_back(n);
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 130}));
}

// A crate left standing in a trigger falls asleep there; woken again, it has not re-entered. A
// trigger that appears around it while it sleeps is entered all the same.
TEST(PhysicsWorld, SleepingBodyStaysInsideItsTrigger) {
    PhysicsWorld world;
    world.add(box(slab_half, slab_center, BodyKind::static_body));
    const BodyId zone = world.add(box({5, 5, 5}, {0, 5, 0}, BodyKind::static_body, true));
    const BodyId crate = world.add(box(glm::vec3(0.5f), {0, 0.5f, 0}, BodyKind::dynamic));
    int entries = 0;
    auto run = [&](int steps) {
        for (int n = 0; n < steps; ++n)
            for (const ContactEvent& e : world.step(dt)) entries += e.trigger && e.a == zone && e.b == crate;
    };
    run(360);
    ASSERT_EQ(world.velocity(crate), glm::vec3(0.0f));  // asleep: Bullet zeroes a sleeping body's velocity
    const BodyId checkpoint = world.add(box({2, 2, 2}, {0, 1, 0}, BodyKind::static_body, true));
    const std::vector<ContactEvent>& appeared = world.step(dt);
    ASSERT_EQ(appeared.size(), 1u);
    EXPECT_EQ(appeared[0].a, checkpoint);
    world.apply_impulse(crate, {0.5f, 0, 0});
    run(60);
    EXPECT_EQ(entries, 1);
}

// Hiding an object and showing it again in the same frame puts it back as new.
TEST(PhysicsWorld, HiddenAndShownInOneFrameEntersAgain) {
    PhysicsWorld world;
    const BodyId ring = world.add(box(gate_half, gate_center, BodyKind::static_body, true));
    const BodyId plane = world.add(box(glm::vec3(0.5f), gate_center, BodyKind::kinematic));
    ASSERT_EQ(world.step(dt).size(), 1u);
    ASSERT_TRUE(world.step(dt).empty());
    world.set_enabled(plane, false);
    world.set_enabled(plane, true);
    const std::vector<ContactEvent>& events = world.step(dt);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].a, ring);
}

TEST(PhysicsWorld, TeleportIsNotSwept) {
    PhysicsWorld world;
    world.add(box({0.1f, 5, 5}, {10, 0, 0}, BodyKind::static_body, true));
    const BodyId plane = world.add(box(glm::vec3(0.5f), glm::vec3(0.0f), BodyKind::kinematic));
    world.teleport(plane, {20, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(world.step(dt).empty());
    EXPECT_EQ(world.velocity(plane), glm::vec3(0.0f));
}

TEST(PhysicsWorld, StaticBodiesNeverMeet) {
    PhysicsWorld world;
    world.add(box(glm::vec3(1.0f), glm::vec3(0.0f), BodyKind::static_body));
    world.add(box(glm::vec3(1.0f), glm::vec3(0.5f), BodyKind::static_body));
    world.add(box(glm::vec3(1.0f), glm::vec3(-0.5f), BodyKind::static_body, true));
    const BodyId moved = world.add(box(glm::vec3(1.0f), glm::vec3(5.0f), BodyKind::static_body, true));
    for (int n = 0; n < 10; ++n) {
        world.set_pose(moved, glm::vec3(0.2f * static_cast<float>(n)), glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(world.step(dt).empty());
    }
}

// The game destroys a checkpoint from inside its entry handler and hides objects that have
// crashed; neither may leave anything behind that a later step could report or touch.
TEST(PhysicsWorld, RemovedOrDisabledBodiesReportNothingMore) {
    PhysicsWorld world;
    const BodyId first = world.add(box(gate_half, gate_center, BodyKind::static_body, true));
    const BodyId second = world.add(box(gate_half, gate_center, BodyKind::static_body, true));
    const BodyId hurdle = world.add(box(gate_half, gate_center, BodyKind::static_body));
    const BodyId plane = world.add(box(glm::vec3(0.5f), {11, 0, 0}, BodyKind::kinematic));

    const std::vector<ContactEvent>& events = world.step(dt);
    ASSERT_EQ(events.size(), 3u);
    for (const ContactEvent& e : events) {
        if (!world.alive(e.a) || !world.alive(e.b)) continue;
        if (e.a == first) world.remove(first);
        if (!e.trigger) world.remove(hurdle);
    }
    world.set_enabled(plane, false);
    EXPECT_FALSE(world.alive(first));
    EXPECT_FALSE(world.alive(hurdle));
    EXPECT_EQ(world.body_count(), 2u);
    EXPECT_EQ(events[0].a, first);  // what the step returned stays readable while handling it

    // Disabled, the plane flies through everything unseen; the removed bodies never come back.
    for (int n = 0; n < 60; ++n) {
        world.set_pose(plane, {11.0f + std::sin(0.2f * static_cast<float>(n)) * 6.0f, 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(world.step(dt).empty());
    }
    // Shown again where the remaining ring is, it enters it anew.
    world.set_pose(plane, {11, 0, 0}, glm::quat(1, 0, 0, 0));
    world.set_enabled(plane, true);
    const std::vector<ContactEvent>& back = world.step(dt);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].a, second);
    EXPECT_EQ(back[0].b, plane);
    for (int n = 0; n < 30; ++n) {
        world.set_pose(plane, {11.0f + 0.01f * static_cast<float>(n), 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(world.step(dt).empty());
    }
}

TEST(PhysicsWorld, MadeKinematicStopsFallingAndStillMeetsStaticBodies) {
    PhysicsWorld world;
    const BodyId ring = world.add(box(gate_half, {11, 5, 0}, BodyKind::static_body, true));
    const BodyId crate = world.add(box(glm::vec3(0.5f), {0, 10, 0}, BodyKind::dynamic));
    for (int n = 0; n < 30; ++n) world.step(dt);
    ASSERT_LT(world.pose(crate).position.y, 9.0f);

    world.set_kind(crate, BodyKind::kinematic);
    const Pose held = world.pose(crate);
    for (int n = 0; n < 60; ++n) world.step(dt);
    EXPECT_EQ(world.pose(crate).position, held.position);
    EXPECT_EQ(world.velocity(crate), glm::vec3(0.0f));

    // A kinematic body meets static ones, which Bullet's default filter would hide from it.
    int entries = 0;
    for (int n = 1; n <= 40; ++n) {
        world.set_pose(crate, held.position + glm::vec3(0.3f * static_cast<float>(n), 5.0f - held.position.y, 0),
                       glm::quat(1, 0, 0, 0));
        for (const ContactEvent& e : world.step(dt)) entries += e.trigger && e.a == ring && e.b == crate;
    }
    EXPECT_EQ(entries, 1);

    world.set_kind(crate, BodyKind::dynamic);
    const float before = world.pose(crate).position.y;
    for (int n = 0; n < 10; ++n) world.step(dt);
    EXPECT_LT(world.pose(crate).position.y, before - 0.1f);
}

struct RayCase {
    float x, z;
};

const RayCase ray_cases[] = {{0, 0}, {37.5f, -12.25f}, {-99, 99}, {64.2f, 80.1f}};

// The flight model reads the altitude from a ray straight down onto the terrain mesh.
TEST(PhysicsWorld, RaycastDownFindsGroundHeight) {
    auto height = [](float x, float z) { return 2.0f + 0.05f * x - 0.03f * z; };
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    const int cells = 20;
    const float size = 10.0f, origin = -100.0f;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float x = origin + size * static_cast<float>(i), z = origin + size * static_cast<float>(j);
            vertices.push_back({x, height(x, z), z});
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const std::uint32_t a = static_cast<std::uint32_t>(j * (cells + 1) + i), b = a + 1, c = a + cells + 1,
                                d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    PhysicsWorld world;
    BodyDesc terrain;
    terrain.shapes = {ShapeDesc::mesh(vertices, indices)};
    const BodyId ground = world.add(terrain);
    const BodyId cloud = world.add(box({200, 1, 200}, {0, 50, 0}, BodyKind::static_body, true));
    const BodyId plane = world.add(box(glm::vec3(1.0f), {0, 80, 0}, BodyKind::kinematic));

    for (const RayCase& c : ray_cases) {
        const std::optional<RayHit> hit = world.raycast({c.x, 80, c.z}, {c.x, -500, c.z}, plane);
        ASSERT_TRUE(hit) << c.x << ", " << c.z;
        EXPECT_EQ(hit->body, ground);
        EXPECT_NEAR(hit->point.y, height(c.x, c.z), 1e-3f);
        EXPECT_GT(hit->normal.y, 0.99f);
    }
    const std::optional<RayHit> trigger_hit = world.raycast({0, 80, 0}, {0, -500, 0}, plane, true);
    ASSERT_TRUE(trigger_hit);
    EXPECT_EQ(trigger_hit->body, cloud);
    EXPECT_NEAR(trigger_hit->point.y, 51.0f, 1e-3f);
    EXPECT_EQ(world.raycast({0, 100, 0}, {0, -500, 0})->body, plane);
    EXPECT_FALSE(world.raycast({0, 20, 0}, {0, -500, 0}, ground));
}

TEST(PhysicsWorld, BodiesBulletCannotSimulateAreRefused) {
    BodyDesc empty;
    BodyDesc bad_index = ground_mesh(10, 0);
    bad_index.shapes[0].indices[4] = 7;
    BodyDesc dynamic_mesh = ground_mesh(10, 0);
    dynamic_mesh.kind = BodyKind::dynamic;
    BodyDesc massless = box(glm::vec3(1.0f), glm::vec3(0.0f), BodyKind::dynamic);
    massless.mass = 0.0f;
    BodyDesc flat = box({1, 0, 1}, glm::vec3(0.0f), BodyKind::static_body);

    PhysicsWorld world;
    for (const BodyDesc* d : {&empty, &bad_index, &dynamic_mesh, &massless, &flat})
        EXPECT_THROW(world.add(*d), std::invalid_argument);
    EXPECT_EQ(world.body_count(), 0u);
    const BodyId ground = world.add(ground_mesh(10, 0));
    EXPECT_THROW(world.set_kind(ground, BodyKind::dynamic), std::invalid_argument);
    EXPECT_EQ(world.kind(ground), BodyKind::static_body);
}

// Bodies of the same triangles share one shape (a level loaded again adds the same ground): each
// must still stand where it was put, outlive the others, and a scaled one must not scale the rest.
TEST(PhysicsWorld, BodiesOfTheSameTrianglesStayApartWhenOneIsRemovedOrScaled) {
    PhysicsWorld w;
    BodyDesc d = ground_mesh(10.0f, 0.0f);
    d.position = {0, 1, 0};
    const BodyId a = w.add(d);
    d.position = {100, 3, 0};
    const BodyId b = w.add(d);
    BodyDesc scaled = ground_mesh(10.0f, 1.0f);
    scaled.position = {200, 0, 0};
    scaled.scale = glm::vec3(2.0f);
    w.add(scaled);
    d.position = {300, 0, 0};
    d.shapes = ground_mesh(10.0f, 1.0f).shapes;  // the same triangles as the scaled body, unscaled
    const BodyId c = w.add(d);
    auto height = [&](float x) {
        auto hit = w.raycast({x, 50, 0}, {x, -50, 0});
        return hit ? hit->point.y : -1000.0f;
    };
    EXPECT_NEAR(height(0), 1.0f, 1e-4f);
    EXPECT_NEAR(height(100), 3.0f, 1e-4f);
    EXPECT_NEAR(height(218), 2.0f, 1e-4f) << "scaled twice: 20 units wide, its top at 2";
    EXPECT_NEAR(height(300), 1.0f, 1e-4f) << "not scaled by the other body";
    EXPECT_EQ(height(318), -1000.0f);
    w.remove(a);
    EXPECT_EQ(height(0), -1000.0f);
    EXPECT_NEAR(height(100), 3.0f, 1e-4f) << "the shape it shared is still there";
    w.remove(b);
    w.remove(c);
    d.shapes = ground_mesh(10.0f, 0.0f).shapes;
    d.position = {0, 4, 0};
    w.add(d);
    EXPECT_NEAR(height(0), 4.0f, 1e-4f) << "a body added after all the others went";
    w.step(dt);
}

// A bumpy grid of heights laid out as the island's ground is, far from the origin as the island's
// edges are: held as a heightfield. The same triangles in another order are an ordinary mesh.
struct HeightGridMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

HeightGridMesh bumpy_grid(glm::vec2 centre, int cols, int rows, glm::vec2 cell) {
    HeightGridMesh m;
    const glm::vec2 size = cell * glm::vec2(static_cast<float>(cols), static_cast<float>(rows));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            const float x = -size.x * 0.5f + cell.x * static_cast<float>(i) + centre.x;
            const float z = -size.y * 0.5f + cell.y * static_cast<float>(j) + centre.y;
            m.vertices.push_back(
                {x, 3.0f * std::sin(x / 7.0f) + 2.0f * std::cos(z / 5.0f) + 0.4f * static_cast<float>(i % 3), z});
        }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const auto a = static_cast<std::uint32_t>(j * (cols + 1) + i), b = a + static_cast<std::uint32_t>(cols + 1);
            m.indices.insert(m.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    return m;
}

struct GridPlacement {
    const char* name;
    glm::vec2 centre;
    glm::vec3 position;
    float yaw_degrees;
    glm::vec3 scale;
};
const GridPlacement grid_placements[] = {
    {"island edge, unmoved", {1990.0f, -2010.0f}, glm::vec3(0.0f), 0.0f, glm::vec3(1.0f)},
    {"a hill: turned and scaled", {0.0f, 0.0f}, {-40.0f, 3.0f, 25.0f}, 47.0f, {2.5f, 0.7f, 2.5f}},
};

TEST(PhysicsWorld, GridOfHeightsIsTheSurfaceItsTrianglesMake) {
    for (const GridPlacement& p : grid_placements) {
        SCOPED_TRACE(p.name);
        const HeightGridMesh grid = bumpy_grid(p.centre, 14, 9, {4.0f, 5.5f});
        std::vector<std::uint32_t> shuffled;  // the triangles last to first: no longer a grid's order
        for (std::size_t t = grid.indices.size(); t >= 3; t -= 3)
            shuffled.insert(shuffled.end(), grid.indices.begin() + static_cast<std::ptrdiff_t>(t - 3),
                            grid.indices.begin() + static_cast<std::ptrdiff_t>(t));
        PhysicsWorld field_world, mesh_world;
        BodyDesc d;
        d.position = p.position;
        d.rotation = glm::angleAxis(glm::radians(p.yaw_degrees), glm::vec3(0, 1, 0));
        d.scale = p.scale;
        d.shapes = {ShapeDesc::mesh(grid.vertices, grid.indices)};
        field_world.add(d);
        d.shapes = {ShapeDesc::mesh(grid.vertices, shuffled)};
        mesh_world.add(d);
        ASSERT_EQ(field_world.heightfield_count(), 1u);
        ASSERT_EQ(mesh_world.heightfield_count(), 0u);

        // Straight down and slanting, over every cell and past the edges.
        const glm::vec3 mid = p.position + glm::vec3(p.centre.x, 0.0f, p.centre.y) * p.scale;
        int hits = 0;
        for (int k = 0; k < 400; ++k) {
            const float u = static_cast<float>(k % 20) / 19.0f - 0.5f, v = static_cast<float>(k / 20) / 19.0f - 0.5f;
            const glm::vec3 from = mid + glm::vec3(u * 70.0f * p.scale.x, 60.0f, v * 66.0f * p.scale.z);
            const glm::vec3 to = from + (k % 2 ? glm::vec3(0.0f, -120.0f, 0.0f) : glm::vec3(23.0f, -120.0f, -17.0f));
            const std::optional<RayHit> a = field_world.raycast(from, to), b = mesh_world.raycast(from, to);
            ASSERT_EQ(a.has_value(), b.has_value()) << "ray " << k;
            if (!a) continue;
            ++hits;
            EXPECT_NEAR(glm::distance(a->point, b->point), 0.0f, 2e-3f) << "ray " << k;
            EXPECT_GT(glm::dot(a->normal, b->normal), 0.9999f) << "ray " << k;
        }
        EXPECT_GT(hits, 150);

        // A crate let fall on the slope comes to rest where it does on the triangles.
        BodyDesc crate = box(glm::vec3(0.8f), mid + glm::vec3(3.0f, 15.0f, -2.0f), BodyKind::dynamic);
        const BodyId on_field = field_world.add(crate), on_mesh = mesh_world.add(crate);
        for (int i = 0; i < 240; ++i) {
            field_world.step(dt);
            mesh_world.step(dt);
        }
        EXPECT_NEAR(glm::distance(field_world.pose(on_field).position, mesh_world.pose(on_mesh).position), 0.0f, 0.05f);
        EXPECT_LT(field_world.pose(on_field).position.y, mid.y + 12.0f) << "it landed";
    }
}

}  // namespace
}  // namespace nq
