// A screen standing still redraws only where its 3D view changed: the area must cover every
// object that moved, where it was and where it is, and fall back to the whole view whenever the
// kept picture cannot be trusted.
#include "platform/render/changed_area.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <memory>

namespace nq {
namespace {

constexpr glm::ivec2 size{400, 200};

struct Stage {
    RenderFrame frame;
    glm::mat4 view_proj;

    // Camera on +z looking at the origin; a small box at x (a turntable's plane) and a wide floor.
    static Stage at(float x) {
        Stage s;
        s.frame.camera.position = {0.0f, 0.0f, 10.0f};
        s.frame.camera.view = glm::lookAt(s.frame.camera.position, glm::vec3(0.0f), glm::vec3(0, 1, 0));
        static const auto box = std::make_shared<MeshData>(make_box(glm::vec3(1.0f)));
        static const auto floor = std::make_shared<MeshData>(make_box(glm::vec3(20.0f, 0.2f, 20.0f)));
        DrawItem f;
        f.mesh = floor;
        f.model = glm::translate(glm::mat4(1.0f), {0.0f, -3.0f, 0.0f});
        s.frame.items.push_back(f);
        DrawItem b;
        b.mesh = box;
        b.model = glm::translate(glm::mat4(1.0f), {x, 0.0f, 0.0f});
        s.frame.items.push_back(b);
        s.view_proj = glm::perspective(glm::radians(60.0f), 2.0f, 0.3f, 100.0f) * s.frame.camera.view;
        return s;
    }
    std::optional<PixelRect> seen_by(ChangedArea& area, std::uint64_t setup = 0) const {
        return area.update(frame, view_proj, size, setup);
    }
};

// Where a world point lands in the target's pixels (GL's way up).
glm::vec2 pixel_of(const Stage& s, glm::vec3 p) {
    const glm::vec4 clip = s.view_proj * glm::vec4(p, 1.0f);
    return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(size);
}

bool inside(const PixelRect& r, glm::vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

TEST(ChangedArea, AMovedObjectRedrawsWhereItWasAndWhereItIsOnly) {
    ChangedArea area;
    EXPECT_FALSE(Stage::at(-2.0f).seen_by(area)) << "the first frame: all of it";
    const auto still = Stage::at(-2.0f).seen_by(area);
    ASSERT_TRUE(still);
    EXPECT_TRUE(still->empty()) << "nothing moved: nothing to draw";

    const Stage moved = Stage::at(2.0f);
    const auto area_moved = moved.seen_by(area);
    ASSERT_TRUE(area_moved);
    for (float x : {-2.5f, -1.5f, 1.5f, 2.5f})
        for (float y : {-0.5f, 0.5f}) EXPECT_TRUE(inside(*area_moved, pixel_of(moved, {x, y, 0.5f}))) << x << ", " << y;
    EXPECT_LT(area_moved->width * area_moved->height, size.x * size.y / 2) << "not the whole view";
    EXPECT_FALSE(inside(*area_moved, pixel_of(moved, {0.0f, -3.0f, -10.0f}))) << "the floor below it stays";
}

TEST(ChangedArea, AnythingThatMovesTheWholeViewDrawsAllOfIt) {
    const std::function<void(Stage&)> whole[] = {
        [](Stage& s) { s.frame.camera.position.x += 0.1f; },
        [](Stage& s) {
            s.view_proj = glm::translate(s.view_proj, {0.1f, 0.0f, 0.0f});
        },
        [](Stage& s) { s.frame.light.direction.x += 0.1f; },
        [](Stage& s) { s.frame.fog.start += 1.0f; },
        [](Stage& s) { s.frame.sky.zenith.r += 0.1f; },
        [](Stage& s) { s.frame.items.pop_back(); },
        [](Stage& s) { s.frame.particles.push_back({}); },
        // An object reaching behind the camera may cover any part of the view.
        [](Stage& s) {
            s.frame.items[1].model = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 10.0f});
        },
    };
    for (std::size_t i = 0; i < std::size(whole); ++i) {
        ChangedArea area;
        Stage::at(0.0f).seen_by(area);
        ASSERT_TRUE(Stage::at(0.0f).seen_by(area));
        Stage s = Stage::at(0.0f);
        whole[i](s);
        EXPECT_FALSE(s.seen_by(area)) << "change " << i;
    }
    ChangedArea area;
    Stage::at(0.0f).seen_by(area);
    EXPECT_FALSE(Stage::at(0.0f).seen_by(area, 1)) << "the renderer's settings changed";
    Stage::at(0.0f).seen_by(area, 1);
    area.forget();
    EXPECT_FALSE(Stage::at(0.0f).seen_by(area, 1)) << "the kept picture was lost";
}

}  // namespace
}  // namespace nq
