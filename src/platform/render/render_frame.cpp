/*
 * Reduces a frame to two digests, one of the 3D scene and one of the UI, so that frames can be
 * compared without being kept. Meshes and textures go in as raw pointers, so new content behind an
 * old pointer is not seen here. The order of items, particle systems and UI commands counts.
 */
#include "platform/render/render_frame.h"

#include "platform/render/value_digest.h"

#include <string>

namespace nq {

FrameLook frame_look(const RenderFrame& f) {
    FrameLook look;
    ValueDigest d;
    const CameraView& cam = f.camera;
    d.add(cam.view, cam.position, cam.fov_y_degrees, cam.near_plane, cam.far_plane, cam.projection.has_value());
    if (cam.projection) d.add(*cam.projection);
    d.add(f.light.direction, f.light.color, f.light.shadow_range, f.ambient, f.fog.color, f.fog.start, f.fog.end,
          f.sky.zenith, f.sky.horizon);
    for (const DrawItem& item : f.items) {
        // What draws nothing changes nothing: an empty mesh may be a new one every frame.
        if (!item.mesh || item.mesh->vertices.empty() || item.mesh->indices.empty()) continue;
        const DrawMaterial& m = item.material;
        d.add(item.mesh.get(), item.model, m.color, m.texture.get(), m.offset, m.tiling, m.unlit, item.casts_shadow,
              item.shadow_mesh.get());
    }
    d.add(f.particles.size());
    for (const ParticleDraw& p : f.particles) {
        // The sprite count marks where a system ends, so the same sprites split differently
        // between two systems of one style give other input.
        d.add(p.style, p.sprites.size());
        for (const ParticleSprite& sprite : p.sprites) d.add(sprite.position, sprite.size, sprite.color);
    }
    look.scene = d.value();
    ValueDigest u;
    u.add(f.ui.commands().size());
    for (const UiCommand& c : f.ui.commands()) {
        u.add(c.shape, c.rect, c.color, c.color_bottom, c.radius, c.inner_radius, c.stroke, c.feather, c.points,
              c.texture.get(), c.uv_min, c.uv_max, c.text, c.text_size, c.align_x, c.align_y, c.weight,
              c.clip.has_value());
        if (c.clip) u.add(*c.clip);
    }
    look.ui = u.value();
    return look;
}

}  // namespace nq
