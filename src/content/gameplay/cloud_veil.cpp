/*
 * Each frame finds how deep the viewing camera sits inside the clouds of the field and turns that
 * depth into the opacity of a full-screen image. Clouds are read afresh from the scene and no
 * depth is carried between frames. Without a view camera or a field the depth stays 0, which hides
 * the veil.
 */
#include "content/gameplay/cloud_veil.h"

#include "content/models/cloud_body.h"
#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/widgets.h"

#include <algorithm>

namespace nq {

void CloudVeil::on_frame(float) {
    SceneObject* v = veil.get();
    if (!v) return;
    const Camera* view = view_camera(engine());
    const SceneObject* clouds = field.get();
    float depth = 0.0f;  // 0 outside every cloud, 1 at a heart
    if (view && clouds) {
        const glm::vec3 eye = view->object().position();
        const glm::vec3 base = clouds->position();
        for (const SceneObject* c : clouds->children()) {
            if (!c->get<CloudBody>() || !c->shown()) continue;
            const glm::vec3 s = c->local_scale();
            const SceneObject* body = c->children().empty() ? nullptr : c->children().front();
            const float height = s.y * (body ? body->local_scale().y : 1.0f);
            // The cloud as an ellipsoid filling its box: as wide as it is across, as tall as its body.
            const glm::vec3 at = base + c->local_position() + glm::vec3(0.0f, height * 0.5f, 0.0f);
            const glm::vec3 r{0.5f * s.x, 0.5f * height, 0.5f * s.z};
            if (r.x <= 0.0f || r.y <= 0.0f || r.z <= 0.0f) continue;
            const glm::vec3 d = (eye - at) / r;
            // 1 at the centre, 0 on the surface, negative outside. Tripled and capped, it reaches
            // full depth well before the centre: 0.9 of the way out gives 0.19, so depth 0.57.
            const float inside = 1.0f - (d.x * d.x + d.y * d.y + d.z * d.z);
            depth = std::max(depth, std::min(1.0f, inside * 3.0f));
        }
    }
    const bool on = depth > 0.01f;
    if (v->shown_self() != on) v->set_shown(on);
    if (Image* img = v->get<Image>()) img->color.a = thickest * depth;
}

}  // namespace nq
