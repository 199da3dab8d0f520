#include "platform/render/changed_area.h"

#include "platform/render/value_digest.h"

#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>

namespace nq {

namespace {

// Screen bounds in target pixels of a box seen through view_proj; false when part of it lies
// behind the camera (it may then cover any part of the view).
bool screen_bounds(glm::vec3 lo, glm::vec3 hi, const glm::mat4& model, const glm::mat4& view_proj, glm::ivec2 size,
                   glm::vec2& min_px, glm::vec2& max_px) {
    const glm::mat4 to_clip = view_proj * model;
    min_px = glm::vec2(1e30f);
    max_px = glm::vec2(-1e30f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        const glm::vec4 clip = to_clip * glm::vec4(p, 1.0f);
        if (clip.w <= 1e-4f) return false;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec2 px = (ndc * 0.5f + 0.5f) * glm::vec2(size);
        min_px = glm::min(min_px, px);
        max_px = glm::max(max_px, px);
    }
    return true;
}

}  // namespace

std::optional<PixelRect> ChangedArea::update(const RenderFrame& frame, const glm::mat4& view_proj, glm::ivec2 size,
                                             std::uint64_t setup) {
    ValueDigest view;
    view.add(view_proj, frame.camera.position, frame.light.direction, frame.light.color, frame.light.shadow_range,
             frame.ambient, frame.fog.color, frame.fog.start, frame.fog.end, frame.sky.zenith, frame.sky.horizon, size,
             setup);
    const bool same_view = known_ && view.value() == view_;
    view_ = view.value();

    next_.clear();
    next_.reserve(frame.items.size());
    for (const DrawItem& item : frame.items) {
        // What draws nothing changes nothing (the renderer skips it too).
        if (!item.mesh || item.mesh->vertices.empty() || item.mesh->indices.empty()) continue;
        ValueDigest d;
        const DrawMaterial& m = item.material;
        d.add(item.mesh.get(), item.model, m.color, m.texture.get(), m.offset, m.tiling, m.unlit, item.casts_shadow);
        // A new mesh may come at a freed one's address: its size and bounds tell most apart.
        const MeshData& mesh = *item.mesh;
        d.add(mesh.vertices.size(), mesh.indices.size(), mesh.bounds_min, mesh.bounds_max);
        next_.push_back({d.value(), mesh.bounds_min, mesh.bounds_max, item.model});
    }
    const bool same_items = next_.size() == items_.size();
    std::swap(items_, next_);
    // Particles move every frame and cover the view: the whole of it.
    known_ = frame.particles.empty();
    if (!same_view || !same_items || !known_) return std::nullopt;

    glm::vec2 lo(1e30f), hi(-1e30f);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].digest == next_[i].digest) continue;
        for (const Seen* s : {&next_[i], &items_[i]}) {  // where it was, and where it is
            glm::vec2 a, b;
            if (!screen_bounds(s->lo, s->hi, s->model, view_proj, size, a, b)) return std::nullopt;
            lo = glm::min(lo, a);
            hi = glm::max(hi, b);
        }
    }
    PixelRect rect;
    if (lo.x > hi.x) return rect;  // nothing moved
    // Two pixels of margin on each side for the edges' smoothing, the rounding and the scaling up.
    const glm::vec2 top(size);
    lo = glm::clamp(glm::floor(lo) - 2.0f, glm::vec2(0.0f), top);
    hi = glm::clamp(glm::ceil(hi) + 2.0f, glm::vec2(0.0f), top);
    rect = {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x - lo.x),
            static_cast<int>(hi.y - lo.y)};
    return rect;
}

}  // namespace nq
