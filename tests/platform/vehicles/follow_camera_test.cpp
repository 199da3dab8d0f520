#include "platform/vehicles/follow_camera.h"

#include "platform/vehicles/attitude.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace nq {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kDeg = 3.14159265f / 180.0f;

// Rolling hills with a steep ridge, so a camera hanging low behind a climbing plane hits the slope.
const GroundQuery kHills = [](float x, float z) {
    return 20.0f * std::sin(0.02f * x) * std::cos(0.015f * z) + (std::abs(z - 300.0f) < 40.0f ? 35.0f : 0.0f);
};

struct Pose {
    glm::vec3 position;
    glm::quat orientation;
};

TEST(FollowCamera, NeverSinksIntoTheGround) {
    FollowCamera camera;
    const float margin = camera.params().ground_margin;
    // A plane skimming the hills at 3 m that pulls its nose 60° up while barely climbing (the camera
    // swings below and behind it), then a car: each frame the camera must stay clear of the ground.
    const auto plane = [](float t) {
        const float z = 60.0f * t;
        const float pitch = t > 4.0f ? 60.0f * kDeg : 0.0f;
        const float y = kHills(0.0f, z) + 3.0f + (t > 4.0f ? 4.0f * (t - 4.0f) : 0.0f);
        return Pose{{0.0f, y, z}, orientation_from(0.3f * std::sin(t), pitch, 0.8f * std::sin(2.0f * t))};
    };
    // A car at the foot of the ridge, driving away from it: its chase place is inside the ridge.
    const auto car = [](float t) {
        const glm::vec3 p{3.0f * t, 0.0f, 255.0f - 2.0f * t};
        return Pose{{p.x, kHills(p.x, p.z) + 0.5f, p.z}, orientation_from(3.1416f + 0.2f * std::sin(t), 0.0f)};
    };
    for (const auto& path : {std::function<Pose(float)>(plane), std::function<Pose(float)>(car)}) {
        SCOPED_TRACE(path(0.0f).position.z > 100.0f ? "car" : "plane");
        const Pose start = path(0.0f);
        camera.snap(start.position, start.orientation, kHills);
        float lowest = 1e9f;
        for (float t = kDt; t < 10.0f; t += kDt) {
            const Pose pose = path(t);
            camera.update(pose.position, pose.orientation, kDt, kHills);
            const glm::vec3 c = camera.position();
            lowest = std::min(lowest, c.y - kHills(c.x, c.z));
        }
        EXPECT_GE(lowest, margin - 1e-3f);
        EXPECT_LT(lowest, margin + 0.5f) << "the path never brought the camera near the ground";
    }
}

TEST(FollowCamera, KeepsItsDistanceBehindAtAnySpeed) {
    for (const float speed : {2.0f, 40.0f, 160.0f}) {
        FollowCamera camera;
        const float heading = 0.7f;
        const glm::quat q = orientation_from(heading, 0.0f);
        glm::vec3 target{0.0f, 500.0f, 0.0f};
        camera.snap(target, q, {});
        for (int i = 0; i < 300; ++i) {
            target += heading_direction(heading) * (speed * kDt);
            camera.update(target, q, kDt, {});
        }
        const glm::vec3 back = camera.position() - target;
        EXPECT_NEAR(glm::length(back), glm::length(camera.params().offset), 0.01f) << speed;
        EXPECT_LT(glm::dot(back, heading_direction(heading)), -13.0f) << speed;
        EXPECT_NEAR(glm::distance(camera.look_at(),
                                  target + heading_direction(heading) * camera.params().look_ahead +
                                      glm::vec3(0.0f, camera.params().look_height, 0.0f)),
                    0.0f, 1e-3f);
    }
}

TEST(FollowCamera, SwingsAfterATurnAtTheSamePaceAtAnyFrameRate) {
    // The target turns 90° at once; after one time constant the camera has swung 63% of the way,
    // whether the frames come at 24, 60 or 144 a second.
    for (const float dt : {1.0f / 24.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
        FollowCamera camera;
        const glm::vec3 target{0.0f, 100.0f, 0.0f};
        camera.snap(target, orientation_from(0.0f, 0.0f), {});
        const glm::quat turned = orientation_from(90.0f * kDeg, 0.0f);
        const int frames = static_cast<int>(std::lround(camera.params().position_time / dt));
        for (int i = 0; i < frames; ++i) camera.update(target, turned, dt, {});
        const glm::vec3 back = camera.position() - target;
        const float swung = std::atan2(-back.x, -back.z);  // the heading the camera now hangs from
        EXPECT_NEAR(swung, 0.632f * 90.0f * kDeg, 2.0f * kDeg) << "dt " << dt;
    }
}

TEST(FollowCamera, SnapPlacesItBehindAndAimsAhead) {
    FollowCamera camera;
    const glm::vec3 target{50.0f, 20.0f, -30.0f};
    const glm::quat q = orientation_from(-2.0f, 0.0f, 0.6f);  // banked: the camera ignores the bank
    camera.snap(target, q, {});
    const FollowCameraParams& p = camera.params();
    EXPECT_NEAR(glm::distance(camera.position(), target + orientation_from(-2.0f, 0.0f) * p.offset), 0.0f, 1e-4f);
    // The view looks at the aim point, upright.
    const glm::vec3 to_aim = glm::normalize(camera.look_at() - camera.position());
    EXPECT_NEAR(glm::dot(camera.orientation() * glm::vec3(0.0f, 0.0f, 1.0f), to_aim), 1.0f, 1e-5f);
    EXPECT_NEAR((camera.orientation() * glm::vec3(1.0f, 0.0f, 0.0f)).y, 0.0f, 1e-5f);
    const glm::vec4 aim_in_view = camera.view_matrix() * glm::vec4(camera.look_at(), 1.0f);
    EXPECT_NEAR(aim_in_view.x, 0.0f, 1e-3f);
    EXPECT_NEAR(aim_in_view.y, 0.0f, 1e-3f);
    EXPECT_LT(aim_in_view.z, 0.0f);
}

}  // namespace
}  // namespace nq
