// Every screen of the menu rendered at 1280x720 and saved under the build folder
// (test-output/menu_<screen>.png) so the look can be checked by eye after a change.
#include "menu/menu_world.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_frame_builder.h"
#include "platform/window/sdl_window.h"
#include "ads_overlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace nq {
namespace {

// Opens a hidden window with a renderer and turns the menu's current state into a picture file.
// open() must have returned true before shoot() is called, because shoot() follows both pointers
// without a check.
class Shots {
public:
    bool open(std::string& why) {
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        window = SdlWindow::open(o, &why);
        if (!window) return false;
        // The window comes first, since OpenGL functions can only be looked up and used with a
        // context in place.
        renderer = Renderer::create(&SdlWindow::gl_proc, &why);
        return renderer != nullptr;
    }

    void shoot(test::MenuWorld& w, const std::string& name) {
        // Layout works in window units, while rendering also gets the drawable size, which can be
        // larger on high-density displays.
        w.game.ui().set_viewport(glm::vec2(window->window_size()));
        w.game.ui().layout(w.engine());
        renderer->set_quality(1);
        const AdsOverlay ads(w.ads());
        builder.build(w.engine(), w.game.ui(), &ads, 1, frame);
        renderer->render(frame, window->drawable_size(), window->window_size());
        EXPECT_EQ(renderer->stats().gl_errors, 0) << name;
        const auto path = std::filesystem::path(NQ_BINARY_DIR) / "test-output" / ("menu_" + name + ".png");
        // Saved before the swap, because OpenGL leaves the back buffer undefined after it.
        EXPECT_TRUE(renderer->save_png(path.string())) << path;
        window->swap();
    }

    std::unique_ptr<SdlWindow> window;
    // Declared after the window so that it is destroyed before it, while the window still exists.
    std::unique_ptr<Renderer> renderer;
    SceneFrameBuilder builder;
    RenderFrame frame;
};

TEST(GuiMenuScreens, EveryScreenRendersWithoutGlErrors) {
    Shots shots;
    std::string why;
    // A machine without a display skips the test rather than failing it.
    if (!shots.open(why))
        GTEST_SKIP() << "no display to render on (run under scripts/test, which starts Xvfb): " << why;
    test::MenuWorld w;
    // Written before the start, so the screens open with this cash and progress.
    saved::write(w.store(), saved::TotalCash, 1250);
    saved::write(w.store(), saved::HighestLevelM1, 3);
    w.start();
    w.run(1.5);
    shots.shoot(w, "loading");
    w.run(4.0);
    shots.shoot(w, "main");
    w.tap("AddCoinsButton");
    shots.shoot(w, "coins");
    w.tap("CloseButton");
    w.tap("DailyRewardButton");
    shots.shoot(w, "daily");
    w.tap("DailyRewardClaimButton");
    shots.shoot(w, "daily_claimed");
    w.tap("DailyRewardCloseButton");
    w.tap("SettingsButton");
    w.run(0.2);
    shots.shoot(w, "settings");
    w.tap("SettingCloseButton");
    w.tap("ExitButton");
    shots.shoot(w, "exit");
    w.tap("ExitNoButton");
    w.tap("PlayButton");
    w.run(3.0);
    shots.shoot(w, "hangar");
    w.tap("NextPlaneButton");
    w.tap("NextPlaneButton");
    w.run(0.5);
    shots.shoot(w, "hangar_price");
    w.tap("BuyPlaneButton");
    shots.shoot(w, "hangar_bought");
    w.tap("NextPlaneButton");
    w.tap("BuyPlaneButton");
    shots.shoot(w, "hangar_less_cash");
    for (int i = 0; i < 6; ++i) w.tap("NextPlaneButton");
    w.run(2.0);
    shots.shoot(w, "hangar_last");
    // Nine taps back undo the 2 + 1 + 6 taps forward before a plane is selected.
    for (int i = 0; i < 9; ++i) w.tap("PreviousPlaneButton");
    w.tap("SelectPlaneButton");
    shots.shoot(w, "mode");
    w.tap("Mode1Button");
    shots.shoot(w, "weather");
    w.tap("RainWeatherButton");
    shots.shoot(w, "levels");
    w.tap("LevelButton2");
    w.run(0.5);
    shots.shoot(w, "level_loading");
}

}  // namespace
}  // namespace nq
