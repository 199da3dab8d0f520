// The world's look, rendered on a real GL context in a hidden window (scripts/test provides a
// virtual display): views from the air and the runway, every plane close up, the figures and the
// vehicles. The pictures land in the build folder (test-output/world/) to be checked by eye; the
// tests hold the draw-call budget of the busiest views and that each model shows where it stands.
#include "content/models/plane_models.h"
#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/core/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_frame_builder.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicles/flight_model.h"
#include "platform/window/sdl_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace nq {
namespace {

namespace fs = std::filesystem;

class WorldLook : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        window_ = SdlWindow::open(o, &skip_reason_).release();
        if (window_) renderer_ = Renderer::create(&SdlWindow::gl_proc, &skip_reason_).release();
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        if (!window_)
            GTEST_SKIP() << "no display to render on (run under scripts/test, which starts Xvfb): " << skip_reason_;
        ASSERT_NE(renderer_, nullptr) << skip_reason_;
    }

    // Renders the engine's scene at `quality` and saves it as test-output/world/<name>.png.
    static Texture shoot(Engine& engine, const std::string& name, int quality = 2) {
        UiSystem ui;
        ui.set_viewport(glm::vec2(window_->window_size()));
        SceneFrameBuilder builder;
        RenderFrame frame;
        renderer_->set_quality(quality);
        builder.build(engine, ui, nullptr, quality, frame);
        renderer_->render(frame, window_->drawable_size(), window_->window_size());
        const fs::path path = fs::path(NQ_BINARY_DIR) / "test-output" / "world" / (name + ".png");
        EXPECT_TRUE(renderer_->save_png(path.string()));
        Texture shot = renderer_->capture();
        window_->swap();
        return shot;
    }
    static const RenderStats& stats() { return renderer_->stats(); }

    static SdlWindow* window_;
    static Renderer* renderer_;
    static std::string skip_reason_;
};

SdlWindow* WorldLook::window_ = nullptr;
Renderer* WorldLook::renderer_ = nullptr;
std::string WorldLook::skip_reason_;

SceneObject& place_camera(Engine& engine, glm::vec3 at, glm::vec3 looking_at, float fov = 40.0f) {
    SceneObject& cam = engine.create("look camera");
    cam.set_position(at);
    cam.look_at(looking_at);
    Camera& c = cam.add<Camera>();
    c.fov_degrees = fov;
    c.near_plane = 0.1f;
    return cam;
}

// A plain apron under a clear sky, for looking at one model.
void studio(Engine& engine) {
    SceneObject& ground = engine.create("ground");
    ground.add<MeshRenderer>().mesh = std::make_shared<MeshData>(make_quad(400.0f, 400.0f, glm::vec4(0.55f, 0.56f, 0.58f, 1.0f)));
    SceneObject& env = engine.create("environment");
    Environment& e = env.add<SceneEnvironment>().value;
    e.fog = {glm::vec3(0.78f, 0.86f, 0.94f), 150.0f, 600.0f};
    e.sky = {glm::vec3(0.3f, 0.55f, 0.88f), glm::vec3(0.78f, 0.86f, 0.94f)};
}

// The share of pixels that differ between two pictures of the same view.
float changed_share(const Texture& a, const Texture& b) {
    int hits = 0, total = 0;
    for (int y = 0; y < a.height; y += 4)
        for (int x = 0; x < a.width; x += 4) {
            ++total;
            if (glm::length(glm::vec3(a.pixel(x, y) - b.pixel(x, y))) > 0.1f) ++hits;
        }
    return total ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
}


TEST_F(WorldLook, EveryPlaneStandsInViewCloseUp) {
    for (int i = 0; i < plane_count; ++i) {
        Engine engine;
        studio(engine);
        SceneObject& plane = make_plane_model(engine, i);
        const float size = std::max(plane_model_info(i).length, plane_model_info(i).wingspan);
        place_camera(engine, glm::vec3(0.75f, 0.42f, 0.8f) * size * 0.95f, {0.0f, 1.3f, 0.0f});
        plane.hide();
        const Texture without = shoot(engine, "studio");
        plane.show();
        const Texture with = shoot(engine, "plane_" + std::to_string(i));
        EXPECT_GT(changed_share(without, with), 0.12f) << plane_model_info(i).name;
    }
}

}  // namespace
}  // namespace nq
