// The shipped courses on the island they are flown and driven over: rings stand clear of the ground,
// the sea, the buildings and the trees; pads lie on the paving, clear of every building, and the way
// from each pad to the next does not run through one; every start stands where its level begins.
#include "session/gameplay_session.h"

#include "content/world/world_ground.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace nq::test {
namespace {

struct LevelCourses : GameplaySession {
    GameplayScene scene;
    void SetUp() override {
        engine().register_scene(1, "GamePlay", [this](Engine& e) { scene = build_gameplay(e); });
        start({1, 1, 0});
    }
    const AirportWorld& world() const { return scene.world.airport; }

    // How far `p` lies inside building box `b` (negative: outside by that much), on the ground plan.
    static float inside(const WorldBox& b, glm::vec3 p) {
        const float a = glm::radians(-b.yaw_degrees);
        const glm::vec2 d{p.x - b.centre.x, p.z - b.centre.z};
        const glm::vec2 local{d.x * std::cos(a) + d.y * std::sin(a), -d.x * std::sin(a) + d.y * std::cos(a)};
        const glm::vec2 half{b.half_extents.x, b.half_extents.z};
        return std::min(half.x - std::abs(local.x), half.y - std::abs(local.y));
    }
    // The building that the way from `a` to `b` at ground level runs into within `margin`, if any.
    const WorldBox* building_on_the_way(glm::vec3 a, glm::vec3 b, float margin) const {
        for (int k = 0; k <= 100; ++k) {
            const glm::vec3 p = a + (b - a) * (static_cast<float>(k) / 100.0f);
            for (const WorldBox& box : world().buildings)
                if (box.centre.y - box.half_extents.y < 3.0f && inside(box, p) > -margin) return &box;
        }
        return nullptr;
    }
};

TEST_F(LevelCourses, RingsStandClearOfGroundSeaBuildingsAndTrees) {
    const LevelLayouts& layouts = builtin_level_layouts();
    for (int mode : {1, 2})
        for (int level = 1; level <= saved::levels_in(mode); ++level) {
            const LevelSpec& spec = layouts.level(mode, level);
            for (std::size_t i = 0; i < spec.checkpoints.size(); ++i) {
                const CheckpointSpec& c = spec.checkpoints[i];
                if (!c.ring()) continue;
                SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level) + " ring " +
                             std::to_string(i + 1));
                const glm::vec3 p = c.position;
                const float below = std::max(world().ground_height(p.x, p.z), world().sea_level);
                // The last ring of an approach hangs low over the runway's threshold.
                EXPECT_GE(p.y - below, c.radius * 0.8f) << "the ring's bottom is in the ground";
                for (const WorldBox& b : world().buildings)
                    EXPECT_LT(inside(b, p), -c.radius) << "the ring is in " << b.name;
                for (const WorldTree& t : world().trees) {
                    if (glm::distance(glm::vec2(t.position.x, t.position.z), glm::vec2(p.x, p.z)) < c.radius + 4.0f) {
                        EXPECT_GT(p.y - c.radius, t.position.y + t.height) << "a tree grows through the ring";
                    }
                }
            }
        }
}

TEST_F(LevelCourses, PadsLieOnThePavingAndTheWayBetweenThemIsClear) {
    const LevelLayouts& layouts = builtin_level_layouts();
    struct Route {
        int level;
        glm::vec3 from;
    };
    const Route routes[] = {
        {1, layouts.level(1, 1).vehicle->position},  // the robot to the plane, then the plane out
        {4, layouts.ground_starts[1].position},     {5, layouts.ground_starts[2].position},
        {6, layouts.level(1, 6).vehicle->position}, {7, layouts.level(1, 7).vehicle->position},
        {10, layouts.ground_starts[1].position},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE("mode 1 level " + std::to_string(r.level));
        glm::vec3 from = r.from;
        EXPECT_TRUE(world().ground->on_paving(from.x, from.z)) << "the level starts on the paving";
        const auto& pads = layouts.level(1, r.level).checkpoints;
        for (std::size_t i = 0; i < pads.size(); ++i) {
            const CheckpointSpec& pad = pads[i];
            ASSERT_FALSE(pad.ring());
            EXPECT_TRUE(world().ground->on_paving(pad.position.x, pad.position.z)) << "pad " << i + 1;
            for (const WorldBox& b : world().buildings) {
                if (b.centre.y - b.half_extents.y < 3.0f) {
                    EXPECT_LT(inside(b, pad.position), -0.5f * std::max(pad.size.x, pad.size.z))
                        << "pad " << i + 1 << " overlaps " << b.name;
                }
            }
            // The first level's robot walks to its pad; the plane then leaves from the stand.
            if (r.level == 1 && i == 1) from = layouts.ground_starts[0].position;
            const WorldBox* hit = building_on_the_way(from, pad.position, 3.0f);
            EXPECT_EQ(hit, nullptr) << "the way to pad " << i + 1 << " runs into " << (hit ? hit->name : "");
            from = pad.position;
        }
    }
}

TEST_F(LevelCourses, StartsStandWhereTheirLevelsBegin) {
    const LevelLayouts& layouts = builtin_level_layouts();
    const glm::vec4 runway = world().runway_rect;
    auto on_runway = [&](glm::vec3 p) { return p.x > runway.x && p.x < runway.z && p.z > runway.y && p.z < runway.w; };
    for (int level = 1; level <= saved::levels_in(2); ++level)
        EXPECT_TRUE(on_runway(layouts.level(2, level).start->position)) << "mode 2 level " << level;
    EXPECT_TRUE(on_runway(layouts.flight_starts[0].position)) << "level 2 takes off";
    EXPECT_TRUE(on_runway(layouts.flight_starts[2].position)) << "level 8 takes off";
    for (int slot : {1, 3}) {
        const LevelPose& p = layouts.flight_starts[static_cast<std::size_t>(slot)];
        EXPECT_GT(p.position.y - std::max(world().ground_height(p.position.x, p.position.z), world().sea_level), 100.0f)
            << "the approach levels start high";
    }
    for (const LevelPose& p : layouts.ground_starts) EXPECT_TRUE(world().ground->on_paving(p.position.x, p.position.z));
    // The approaches end on the runway's line, heading along it, low over its threshold.
    for (int level : {3, 9}) {
        const CheckpointSpec& last = layouts.level(1, level).checkpoints.back();
        EXPECT_NEAR(last.position.x, (runway.x + runway.z) * 0.5f, 5.0f) << level;
        EXPECT_LT(last.position.z, runway.y) << level;
        EXPECT_GT(last.position.z, runway.y - 400.0f) << level;
        EXPECT_NEAR(std::remainder(last.heading, 360.0f), 0.0f, 10.0f) << level;
    }
}

}  // namespace
}  // namespace nq::test
