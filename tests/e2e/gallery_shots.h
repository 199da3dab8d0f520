#pragma once
// What the gallery's tests share: a hidden window that renders the game's frames into PNG files
// under NQ_GALLERY_DIR (default build/gallery), a store of its own for each session, and taps.
#include "screen_frame.h"
#include "driver/game_app.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_frame_builder.h"
#include "platform/window/sdl_window.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace nq::gallery {

inline std::filesystem::path gallery_dir() {
    if (const char* d = std::getenv("NQ_GALLERY_DIR"); d && *d) return d;
    return std::filesystem::path(NQ_BINARY_DIR) / "gallery";
}

class Gallery {
public:
    bool open(std::string& why) {
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        // NQ_GALLERY_SIZE=WxH renders the screens on a window of that shape (800x1280, 2560x1080).
        if (const char* size = std::getenv("NQ_GALLERY_SIZE")) {
            int w = 0, h = 0;
            if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
                o.width = w;
                o.height = h;
            }
        }
        window = SdlWindow::open(o, &why);
        if (!window) return false;
        renderer = Renderer::create(&SdlWindow::gl_proc, &why);
        return renderer != nullptr;
    }

    void shoot(GameApp& game, const std::string& name) {
        game.ui().set_viewport(glm::vec2(window->window_size()));
        game.ui().layout(game.engine());
        renderer->set_quality(quality());
        build_screen_frame(game, builder, quality(), frame);
        renderer->render(frame, window->drawable_size(), window->window_size());
        const auto path = gallery_dir() / (name + ".png");
        EXPECT_TRUE(renderer->save_png(path.string())) << path;
        window->swap();
    }

    // The quality the screens are drawn at: 1, the game's own choice, unless NQ_GALLERY_QUALITY
    // names another (0, 1 or 2), to compare how the levels look.
    static int quality() {
        const char* q = std::getenv("NQ_GALLERY_QUALITY");
        return q && q[0] >= '0' && q[0] <= '2' && q[1] == 0 ? q[0] - '0' : 1;
    }

    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;
    SceneFrameBuilder builder;
    RenderFrame frame;
};

inline void run(GameApp& g, double seconds) { g.step(static_cast<int>(seconds * 60.0 + 0.5)); }

// Taps a shown button by its object's name, as a finger would; false when it is not there.
inline bool tap(GameApp& g, const char* name) {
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

// Level `level` of `mode` on plane `plane` under weather `weather`: `before_ok` seconds on its goal,
// OK, then the start-up buttons: the cockpit's in the air, the plane's own on the ground levels.
inline void begin_level(GameApp& g, int mode, int level, int plane, int weather, double before_ok) {
    saved::write(g.store(), saved::SelectMode, mode);
    saved::write(g.store(), saved::SelectLevel, level);
    saved::write(g.store(), saved::SelectIem, plane);
    saved::write(g.store(), saved::GameType, weather);
    g.start("GamePlay");
    run(g, before_ok);
    tap(g, "okBtn");
    for (const char* prefix : {"", "plane_panel_"})
        for (const char* button : {"DoorBtn", "PressureBtn", "StartButton"})
            tap(g, (std::string(prefix) + button).c_str());
}

}  // namespace nq::gallery
