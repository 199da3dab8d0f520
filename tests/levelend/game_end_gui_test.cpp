// The level end drawn at 1280x720: success, failure and the last level of a mode, saved under the
// build folder (test-output/levelend_*.png) so the look can be checked by eye after a change.
#include "levelend/level_end_world.h"
#include "platform/ads_service/ads_service.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_frame_builder.h"
#include "platform/window/sdl_window.h"
#include "ads_overlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace nq {
namespace {

using test::LevelEndWorld;
using test::LevelResult;

class GuiGameEnd : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        std::string why;
        window_ = SdlWindow::open(o, &why);
        if (!window_) GTEST_SKIP() << "no display to render on (run under scripts/test, which starts Xvfb): " << why;
        renderer_ = Renderer::create(&SdlWindow::gl_proc, &why);
        ASSERT_NE(renderer_, nullptr) << why;
    }

    // Draws the world's frame and saves it as test-output/<name>.png.
    Texture shoot(LevelEndWorld& w, const std::string& name) {
        const glm::vec2 size(window_->window_size());
        w.game.ui().set_viewport(size);
        w.game.ui().layout(w.engine());
        renderer_->set_quality(1);
        const AdsOverlay ads(w.game.ads().service());
        builder_.build(w.engine(), w.game.ui(), &ads, 1, frame_);
        renderer_->render(frame_, window_->drawable_size(), window_->window_size());
        const auto path = std::filesystem::path(NQ_BINARY_DIR) / "test-output" / (name + ".png");
        EXPECT_TRUE(renderer_->save_png(path.string()));
        EXPECT_EQ(renderer_->stats().gl_errors, 0);
        Texture shot = renderer_->capture();
        window_->swap();
        return shot;
    }

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Renderer> renderer_;
    SceneFrameBuilder builder_;
    RenderFrame frame_;
};

// The title ribbon, left of its text.
constexpr int ribbon_x = 380, ribbon_y = 70;

TEST_F(GuiGameEnd, SuccessWearsGreenAndFailureRed) {
    {
        LevelEndWorld w;
        saved::write(w.store(), saved::TotalCash, 4200);
        w.enter(LevelResult{});
        w.game.run_for(2.5);
        const glm::vec4 ribbon = shoot(w, "levelend_success").pixel(ribbon_x, ribbon_y);
        EXPECT_GT(ribbon.g, ribbon.r + 0.2f);
    }
    {
        LevelEndWorld w;
        saved::write(w.store(), saved::TotalCash, 4200);
        LevelResult r;
        r.completed = false;
        w.enter(r);
        w.game.run_for(2.5);
        const glm::vec4 ribbon = shoot(w, "levelend_failure").pixel(ribbon_x, ribbon_y);
        EXPECT_GT(ribbon.r, ribbon.g + 0.2f);
    }
    {
        LevelEndWorld w;
        LevelResult r;
        r.mode = 2;
        r.level = 10;
        w.enter(r);
        w.game.run_for(2.5);
        shoot(w, "levelend_last_level");
    }
}

TEST_F(GuiGameEnd, LoadingNoticeCoversTheScreen) {
    LevelEndWorld w;
    w.enter(LevelResult{});
    w.game.run_for(0.5);
    const Texture shot = shoot(w, "levelend_loading");
    // One dark colour from the top corner to the bottom corner: no card shows through.
    for (const glm::ivec2 p : {glm::ivec2(20, 20), glm::ivec2(640, 360), glm::ivec2(1260, 700)}) {
        const glm::vec4 c = shot.pixel(p.x, p.y);
        EXPECT_LT(c.r + c.g + c.b, 0.8f) << p.x << "," << p.y;
    }
}

}  // namespace
}  // namespace nq
