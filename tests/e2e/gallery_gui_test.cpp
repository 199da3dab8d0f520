// The gallery: every screen a player meets, rendered at 1280x720 into NQ_GALLERY_DIR (default
// build/gallery) so the look can be judged by eye. scripts/gallery runs it under Xvfb.
#include "ads_overlay.h"
#include "ads/ads_manager.h"
#include "content/game_app.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_frame_builder.h"
#include "platform/window/sdl_window.h"
#include "session/game_manager.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace nq {
namespace {

std::filesystem::path gallery_dir() {
    if (const char* d = std::getenv("NQ_GALLERY_DIR"); d && *d) return d;
    return std::filesystem::path(NQ_BINARY_DIR) / "gallery";
}

class Gallery {
public:
    bool open(std::string& why) {
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        window = SdlWindow::open(o, &why);
        if (!window) return false;
        renderer = Renderer::create(&SdlWindow::gl_proc, &why);
        return renderer != nullptr;
    }

    void shoot(GameApp& game, const std::string& name) {
        game.ui().set_viewport(glm::vec2(window->window_size()));
        game.ui().layout(game.engine());
        renderer->set_quality(1);
        const AdsOverlay ads(game.ads().service());
        builder.build(game.engine(), game.ui(), &ads, 1, frame);
        renderer->render(frame, window->drawable_size(), window->window_size());
        const auto path = gallery_dir() / (name + ".png");
        EXPECT_TRUE(renderer->save_png(path.string())) << path;
        window->swap();
    }

    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;
    SceneFrameBuilder builder;
    RenderFrame frame;
};

void run(GameApp& g, double seconds) { g.step(static_cast<int>(seconds * 60.0 + 0.5)); }

// Taps a shown button by its object's name, as a finger would; false when it is not there.
bool tap(GameApp& g, const char* name) {
    g.ui().layout(g.engine());
    SceneObject* o = g.engine().find(name);
    if (!o) return false;
    const glm::vec2 p = widget_rect(*o).centre() * g.ui().scale();
    g.engine().input().push_pointer({0, PointerPhase::down, p});
    g.engine().input().push_pointer({0, PointerPhase::up, p});
    g.step(1);
    return true;
}

struct Session {
    explicit Session(const char* prefs_name) : dir(gallery_dir() / ".prefs") {
        std::filesystem::create_directories(dir);
        std::filesystem::remove(dir / prefs_name);
        cfg.prefs_file = dir / prefs_name;
    }
    std::filesystem::path dir;
    GameConfig cfg;
};

void flight(Gallery& shots, int mode, int level, const char* shot, double before_ok, double after_start,
            const char* air_shot = nullptr, double air_seconds = 0.0) {
    Session s(("flight.db"));
    GameApp g(s.cfg);
    saved::write(g.store(), saved::SelectMode, mode);
    saved::write(g.store(), saved::SelectLevel, level);
    saved::write(g.store(), saved::SelectIem, (mode * 3 + level) % 10);
    saved::write(g.store(), saved::GameType, level % 3 == 0 ? 2 : 1);
    g.start("GamePlay");
    run(g, before_ok);
    tap(g, "okBtn");
    // The cockpit's start-up panel in the air, the plane's own one on the ground levels.
    for (const char* prefix : {"", "plane_panel_"})
        for (const char* button : {"DoorBtn", "PressureBtn", "StartButton"}) tap(g, (std::string(prefix) + button).c_str());
    run(g, after_start);
    shots.shoot(g, shot);
    if (air_shot) {
        g.engine().input().push_key({Key::shift, true});
        run(g, air_seconds);
        shots.shoot(g, air_shot);
    }
}

TEST(GuiGallery, EveryScreenAPlayerMeets) {
    Gallery shots;
    std::string why;
    if (!shots.open(why)) GTEST_SKIP() << "no display to render on (scripts/gallery starts Xvfb): " << why;
    std::filesystem::create_directories(gallery_dir());

    {   // The menus, on a store with some progress.
        Session s("menu.db");
        GameApp g(s.cfg);
        saved::write(g.store(), saved::TotalCash, 1250);
        saved::write(g.store(), saved::HighestLevelM1, 3);
        g.start("GameMenu");
        run(g, 1.5);
        shots.shoot(g, "01_loading");
        run(g, 4.0);
        shots.shoot(g, "02_main_menu");
        tap(g, "SettingsButton");
        run(g, 0.3);
        shots.shoot(g, "03_settings");
        tap(g, "SettingCloseButton");
        tap(g, "PlayButton");
        run(g, 2.5);
        shots.shoot(g, "04_hangar");
        tap(g, "SelectPlaneButton");
        shots.shoot(g, "05_mode");
        tap(g, "Mode1Button");
        shots.shoot(g, "06_weather");
        tap(g, "RainWeatherButton");
        shots.shoot(g, "07_levels");
        // A test ad, as the interstitial shows it.
        AdsManager::Instance(g.engine()).ShowInterstitial();
        run(g, 1.5);
        shots.shoot(g, "08_test_ad");
    }

    flight(shots, 2, 1, "09_mode2_start", 5.0, 1.0, "10_mode2_in_the_air", 25.0);
    flight(shots, 1, 2, "11_mode1_runway", 7.0, 1.0, "12_mode1_climbing", 20.0);
    flight(shots, 1, 3, "13_landing_approach", 7.0, 3.0);
    flight(shots, 1, 4, "14_parking", 13.0, 6.0);   // the plane's panel comes up 12 s in
    flight(shots, 1, 6, "15_tanker", 8.0, 9.0);
    flight(shots, 1, 7, "16_cargo", 8.0, 9.0);

    {   // The level-1 walk and its cut scene.
        Session s("cut.db");
        GameApp g(s.cfg);
        saved::write(g.store(), saved::SelectMode, 1);
        saved::write(g.store(), saved::SelectLevel, 1);
        g.start("GamePlay");
        run(g, 6.0);
        tap(g, "okBtn");
        run(g, 1.0);
        shots.shoot(g, "17_robot_walk");
        // The robot reaches its checkpoint, as a walk there would end: that starts the cut scene.
        SceneObject* robot = g.engine().find("Robot");
        SceneObject* goal = g.engine().find("robot_checkpoint");
        ASSERT_TRUE(robot && goal);
        robot->set_position(goal->position());
        run(g, 14.0);
        EXPECT_FALSE(g.engine().find("RobotForward")) << "the robot's controls stay on in the cut scene";
        shots.shoot(g, "18_level1_cut_scene");
        tap(g, "PauseButton");
        shots.shoot(g, "19_pause");
    }

    for (bool won : {true, false}) {
        Session s("end.db");
        GameApp g(s.cfg);
        saved::write(g.store(), saved::AdsStatus, 1);
        saved::write(g.store(), saved::SelectMode, 1);
        saved::write(g.store(), saved::SelectLevel, 3);
        saved::write(g.store(), saved::TotalCash, 2400);
        GameManager::LevelCompleted = won;
        GameManager::LevelScore = 300;
        g.start("GameEnd");
        run(g, 3.0);
        shots.shoot(g, won ? "20_success" : "21_failure");
    }
    GameManager::LevelCompleted = false;
}

}  // namespace
}  // namespace nq
