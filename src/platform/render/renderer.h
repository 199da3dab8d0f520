#pragma once
// Draws a RenderFrame with OpenGL ES 3.0 (or desktop GL 3.3 core, the same shaders with another
// #version line): sky, lit and fogged meshes, particles, then the UI on top. Items that share a
// mesh, texture and lighting mode go out as one instanced draw call, whatever their colours.
// Needs a current GL context; everything it uploads belongs to that context.
#include "platform/core/texture.h"
#include "platform/render/detail_level.h"
#include "platform/render/render_frame.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace nq {

struct RenderStats {
    int draw_calls = 0;
    std::int64_t triangles = 0;
    int items_drawn = 0;        // draw items inside the view
    int items_culled = 0;       // draw items outside it
    int mesh_uploads = 0;       // meshes copied to the GPU this frame
    int gl_errors = 0;          // errors GL reported during the frame (the first is logged once)
    float view_redrawn = 1.0f;  // share of the 3D view's pixels drawn (the rest was kept from before)
    // Where the frame's time went on this thread, in seconds: the software renderer works out
    // vertices as it is handed them and waits for its pixels when a pass's target is read.
    std::int64_t shadow_triangles = 0;  // of triangles, those drawn into the shadow map
    double shadow_seconds = 0.0;        // the shadow map
    double scene_seconds = 0.0;         // sky, meshes and particles
    double resolve_seconds = 0.0;       // the 3D view onto the window (edges smoothed, or scaled up)
    double ui_seconds = 0.0;            // the UI on top
    // Of draw_calls and triangles, those of the top quality's edge pass (with its search for the
    // blocks that hold an edge, when it goes by blocks).
    int edge_draw_calls = 0;
    std::int64_t edge_triangles = 0;
    int edge_blocks = 0;  // blocks of the view the edge pass drew, when it went by blocks
};

// What a quality level changes.
struct QualityPreset {
    float resolution_scale;  // 3D view resolution relative to the window (the UI stays sharp)
    bool shadows;            // sun shadows from a shadow map
    float particle_density;  // share of particles to emit: the emitters apply it (thinning
                             // here would make particles blink as others expire)
    bool smooth_edges;       // a pass over the finished 3D view smooths its stair-stepped edges
    DetailLevel detail;      // coarser meshes and draw distances for scenery (the frame builder's)
};

class Renderer {
public:
    // Returns the address of a GL function by name (SDL_GL_GetProcAddress fits).
    using ProcLoader = void* (*)(const char* name);

    // Uses the current context. nullptr (and *error, when given) if a function is missing or a
    // shader does not build.
    static std::unique_ptr<Renderer> create(ProcLoader loader, std::string* error = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static QualityPreset preset(int level);  // level clamped to 0..2
    // The 3D view's size in pixels for a drawable drawn at `scale` of its resolution (the quality's
    // scale times the governor's trim): the drawable itself at 1 or more, at least one pixel a side.
    static glm::ivec2 view_size(glm::ivec2 drawable, float scale);
    void set_quality(int level);  // clamped to 0..2
    int quality() const;
    // The frame governor's share of the quality's resolution scale, 0.5..1 (1: as the quality says).
    void set_resolution_trim(float trim);
    // On: the 3D view is kept between frames and drawn again only where it changed (a calm
    // screen: the turntable turns, the hangar around it stands still). Off (the default): every
    // frame is drawn whole, as play and the benchmarks need.
    void set_partial_redraw(bool on);
    // On: each pass waits until the GPU has drawn it, so the stats give every pass its own time
    // (a software GL draws a pass only when a later one, or the swap, needs it). Slows the frame:
    // for measuring only.
    void set_pass_timing(bool on);
    // On (the default on a software GL of a few threads, which shades every pixel of a pass whole):
    // a view as large as the window is copied onto it, and the edge pass drawn only over the blocks
    // of it that hold an edge. Off: the pass goes over the whole view. The picture is the same.
    void set_edges_by_blocks(bool on);

    // Draws into the default framebuffer, drawable_size pixels. The UI is given in window
    // pixels; window_size maps it onto the drawable (they differ on high-density screens).
    void render(const RenderFrame& frame, glm::ivec2 drawable_size, glm::ivec2 window_size);
    void render(const RenderFrame& frame, glm::ivec2 drawable_size) { render(frame, drawable_size, drawable_size); }
    const RenderStats& stats() const;

    // The last rendered frame, read back from the framebuffer: call after render() and before
    // the window swaps. Empty when nothing has been rendered.
    Texture capture() const;
    // Writes capture() as a PNG, creating missing folders. False (with a log line) on failure.
    bool save_png(const std::string& path) const;

    std::string gl_version() const;  // GL_VERSION and GL_RENDERER, for logs
    bool is_gles() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace nq
