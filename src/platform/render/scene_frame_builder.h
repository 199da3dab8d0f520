#pragma once
// Turns the scene into a RenderFrame: the shown camera with the highest priority, every shown
// mesh, the particles, the UI of the shown canvases and an overlay drawn over everything (the ads).
// No GL here: headless runs can build frames too (the benchmarks and tests do).
#include "platform/core/engine.h"
#include "platform/core/environment.h"
#include "platform/render/detail_level.h"
#include "platform/render/render_frame.h"
#include "platform/ui/ui_system.h"

#include <optional>

namespace nq {

class ParticleEffect;

// Drawn after the UI of every canvas, over the whole screen (a full-screen ad, a banner).
class UiOverlay {
public:
    virtual ~UiOverlay() = default;
    virtual void draw(const UiSystem& ui, UiDrawList& out) const = 0;
};

class SceneFrameBuilder {
public:
    // The look of the world; scenes set it when they are built.
    Environment environment;
    // The frame governor's share of the quality's detail distances, 0.5..1 (1: as the quality says).
    float detail_trim = 1.0f;
    // A view the program chooses in place of the scene's cameras (a replay watched from its own
    // camera); unset, the scene's.
    std::optional<CameraView> camera_override;

    void build(Engine& engine, const UiSystem& ui, const UiOverlay* overlay, int quality, RenderFrame& out);
    // The quality's detail with the governor's trim.
    DetailLevel detail_for(int quality) const;
    // Scenery objects the last frame left out for their distance or their size on screen.
    int left_out() const { return left_out_; }
    // Sprites the particle lists have room for, over all of them.
    std::size_t particle_room() const;

private:
    void keep_particle_room(const std::vector<ParticleEffect*>& effects, RenderFrame& out);
    ParticleDraw take_particle_list(std::size_t sprites);
    void build_ui(const UiSystem& ui, UiDrawList& out) const;

    std::vector<ParticleDraw> spare_draws_;  // particle lists no system draws into now, with their room
    std::vector<std::size_t> room_;          // the most particles of each effect the lists were made for, largest first
    std::vector<std::size_t> wanted_;        // the same for this frame's effects (kept to spare an allocation)
    int left_out_ = 0;
};

}  // namespace nq
