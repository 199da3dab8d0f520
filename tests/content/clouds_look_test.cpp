// Clouds that look like clouds from any height: each copy of the field has a body as deep as a share
// of its width (the field itself still lays every cloud out 10 units tall), and a camera inside one
// sees the view whiten, thicker toward its heart, and clear again outside.
#include "session/gameplay_session.h"

#include "content/models/cloud_body.h"
#include "platform/vehicles/chase_camera.h"

#include <algorithm>

namespace nq::test {
namespace {

struct CloudsLook : GameplaySession {};

TEST_F(CloudsLook, CloudsHaveDepthAndAViewFromInsideIsVeiled) {
    start({1, 2});
    confirm_goal();
    frames(2);
    SceneObject* field = engine().find("Clouds");
    ASSERT_TRUE(field);
    SceneObject* big = nullptr;
    int clouds = 0;
    for (SceneObject* c : field->children()) {
        if (!c->get<CloudBody>()) continue;
        ++clouds;
        EXPECT_EQ(c->local_scale().y, 10.0f) << "the field's own layout is kept";
        const float height = c->local_scale().y * c->children().front()->local_scale().y;
        EXPECT_GE(height, std::max(10.0f, 0.3f * c->local_scale().x) - 0.01f) << "a flat cloud";
        if (!big || c->local_scale().x > big->local_scale().x) big = c;
    }
    ASSERT_GT(clouds, 10);

    const auto veil_alpha = [this] {
        const SceneObject* v = engine().find("CloudVeil");
        return v ? v->get<Image>()->color.a : 0.0f;
    };
    EXPECT_EQ(veil_alpha(), 0.0f) << "clear outside the clouds";
    // The camera at the big cloud's heart, then at its rim, then above it.
    SceneObject& eye = const_cast<SceneObject&>(view_camera(engine())->object());
    const float height = big->local_scale().y * big->children().front()->local_scale().y;
    const float w = big->local_scale().x;
    const auto look_from = [&](glm::vec3 offset) {
        for (ChaseCamera* c : engine().find_all<ChaseCamera>()) c->set_enabled(false);  // hold the camera there
        eye.set_position(big->position() + offset);
        frames(1);
        return veil_alpha();
    };
    const float heart = look_from({0.0f, height * 0.5f, 0.0f});
    const float rim = look_from({0.45f * w, height * 0.5f, 0.0f});
    const float above = look_from({0.0f, height * 1.5f, 0.0f});
    EXPECT_GT(heart, 0.8f);
    EXPECT_GT(rim, 0.0f);
    EXPECT_LT(rim, heart);
    EXPECT_EQ(above, 0.0f);
}

}  // namespace
}  // namespace nq::test
