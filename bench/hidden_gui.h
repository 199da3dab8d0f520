#pragma once
// A hidden 1280x720 window with the renderer on it, made once per benchmark binary; window and
// renderer stay empty (and error says why) where no display can be had.
#include "platform/render/renderer.h"
#include "platform/window/sdl_window.h"

#include <memory>
#include <string>

namespace nq::bench {

struct HiddenGui {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;
    std::string error;
};

inline HiddenGui& hidden_gui() {
    static HiddenGui g = [] {
        HiddenGui out;
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.hidden = true;
        o.vsync = false;
        out.window = SdlWindow::open(o, &out.error);
        if (out.window) out.renderer = Renderer::create(&SdlWindow::gl_proc, &out.error);
        return out;
    }();
    return g;
}

}  // namespace nq::bench
