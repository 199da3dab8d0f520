// The chase camera rig on a moving target in a small real scene, with and without a ground service.
#include "platform/vehicles/chase_camera.h"

#include "platform/core/engine.h"
#include "platform/core/ground.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace nq {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A ground of a 20 m plateau beyond z = 100, flat 0 before it.
struct Plateau final : GroundService {
    float ground_height(float, float z, bool) const override { return z > 100.0f ? 20.0f : 0.0f; }
};

// Moves its object at a fixed velocity, as a vehicle would.
struct Mover final : Behaviour {
    glm::vec3 velocity{0.0f, 0.0f, 20.0f};
    void on_frame(float dt) override { object().set_position(object().position() + velocity * dt); }
};

struct CameraScene : ::testing::Test {
    Engine engine;
    SceneObject* target = nullptr;
    ChaseCamera* chase = nullptr;

    void SetUp() override {
        target = &engine.create("plane");
        target->add<Mover>();
        SceneObject& cam = engine.create("AirPlaneCamera");
        cam.set_position({500.0f, 500.0f, 500.0f});
        chase = &cam.add<ChaseCamera>();
        chase->target = target;
        chase->set_enabled(false);  // the session enables it
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.frame(kDt);
    }
    SceneObject& cam() const { return chase->object(); }
};

TEST_F(CameraScene, EnabledItJumpsBehindTheTargetAndFollows) {
    run(0.5f);
    EXPECT_EQ(cam().position(), glm::vec3(500.0f)) << "stays put until enabled";
    chase->set_enabled(true);
    run(1.0f / 60.0f);
    const glm::vec3 behind = cam().position() - target->position();
    EXPECT_NEAR(behind.z, chase->offset.z, 1.0f);
    EXPECT_NEAR(behind.y, chase->offset.y, 0.5f);
    run(3.0f);
    const glm::vec3 rel = cam().position() - target->position();
    EXPECT_LT(rel.z, -10.0f) << "still behind the moving target";
    EXPECT_GT(glm::dot(cam().forward(), glm::vec3(0, 0, 1)), 0.9f) << "and looking the way it goes";
}

TEST_F(CameraScene, NeverSinksBelowTheGroundAndItsMargin) {
    chase->offset = {0.0f, -10.0f, -18.0f};  // a rig that would put the camera underground
    chase->set_enabled(true);
    run(1.0f);
    EXPECT_GE(cam().position().y, chase->ground_margin - 1e-4f) << "flat 0 without a ground service";

    Plateau plateau;
    engine.add_system(&plateau);
    run(8.0f);  // the target rolls on over the plateau's edge at z = 100
    ASSERT_GT(cam().position().z, 110.0f);
    EXPECT_GE(cam().position().y, 20.0f + chase->ground_margin - 1e-4f);
    engine.remove_system(&plateau);
}

TEST_F(CameraScene, TargetPlacedFarAwayTakesTheCameraWithIt) {
    chase->set_enabled(true);
    run(1.0f);
    target->set_position({-2000.0f, 300.0f, 0.0f});
    run(1.0f / 60.0f);
    EXPECT_LT(glm::distance(cam().position(), target->position()), 25.0f) << "no long swoop across the map";
}

}  // namespace
}  // namespace nq
