#pragma once
// Everything one frame shows, as plain data: the scene layer fills a RenderFrame each frame and
// the renderer draws it. Nothing here refers to GL; a headless run can build frames and drop them.
#include "platform/core/environment.h"
#include "platform/core/mesh.h"
#include "platform/core/texture.h"
#include "platform/render/ui_draw_list.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nq {

struct CameraView {
    glm::mat4 view{1.0f};         // world to camera
    glm::vec3 position{0.0f};     // world position, for fog and lighting
    float fov_y_degrees = 60.0f;  // vertical; the aspect comes from the viewport
    float near_plane = 0.3f;      // world units
    float far_plane = 3000.0f;
    std::optional<glm::mat4> projection;  // replaces fov and planes when set
};

struct DrawMaterial {
    glm::vec4 color{1.0f};                   // times the vertex colour and texture; alpha < 1 blends
    std::shared_ptr<const Texture> texture;  // none: plain colour
    glm::vec2 offset{0.0f};                  // texture coordinate = uv * tiling + offset
    glm::vec2 tiling{1.0f};
    bool unlit = false;  // colour as given, no light or shadow (fog still applies)
};

struct DrawItem {
    // The mesh's identity is the key of its GPU copy: share one pointer between items to
    // upload once and to draw all of them in one instanced call.
    std::shared_ptr<const MeshData> mesh;
    glm::mat4 model{1.0f};
    DrawMaterial material;
    bool casts_shadow = true;
    // Cast into the shadow map in its place when set (a coarser mesh of the same model: a
    // shadow shows a building's or a tree's outline, not its small parts).
    std::shared_ptr<const MeshData> shadow_mesh;
};

enum class ParticleStyle : std::uint8_t {
    rain,       // thin streaks stretched along world up; size is the streak length
    snow,       // soft round flakes; size is the diameter
    sparkle,    // four-pointed glints, added to what is behind
    explosion,  // glowing soft balls, added to what is behind
    smoke,      // soft puffs, blended over what is behind
};

struct ParticleSprite {
    glm::vec3 position{0.0f};  // world
    float size = 0.1f;         // world units
    glm::vec4 color{1.0f};
};

// One system's particles, drawn in one call, every sprite of them: emitters thin themselves by
// the quality's particle_density (Renderer::preset).
struct ParticleDraw {
    ParticleStyle style = ParticleStyle::snow;
    std::vector<ParticleSprite> sprites;
};

struct RenderFrame {
    CameraView camera;
    DirectionalLight light;
    glm::vec3 ambient{0.42f, 0.46f, 0.52f};
    Fog fog;
    SkyGradient sky;
    std::vector<DrawItem> items;
    std::vector<ParticleDraw> particles;
    UiDrawList ui;
};

// Digests of everything a frame shows, the 3D scene and the UI apart: two frames with the same
// ones look the same, so a screen standing still need not be drawn again.
struct FrameLook {
    std::uint64_t scene = 0;  // camera, light, sky, meshes, particles
    std::uint64_t ui = 0;     // the UI and the overlay over it
    bool operator==(const FrameLook&) const = default;
};
FrameLook frame_look(const RenderFrame& frame);

}  // namespace nq
