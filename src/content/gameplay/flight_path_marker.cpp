/*
 * Each frame finds the shown plane whose flight controller is enabled, projects a point along its
 * velocity through the current camera, and moves the marker widget there. The marker is hidden
 * when the plane is not flying, the camera is not one of the views, or the point is off screen.
 */
#include "content/gameplay/flight_path_marker.h"

#include "platform/core/components.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicles/flight_controller.h"

#include <glm/geometric.hpp>

namespace nq {

void FlightPathMarker::on_frame(float) {
    SceneObject* m = marker.get();
    if (!m) return;
    const FlightController* fc = nullptr;
    for (const ObjectHandle& h : flying)
        if (const SceneObject* o = h.get(); o && o->shown())
            if (const FlightController* c = o->get<FlightController>(); c && c->enabled()) fc = c;
    const Camera* view = view_camera(engine());
    bool through_own_view = false;
    for (const ObjectHandle& h : views)
        if (view && h.get() == &view->object()) through_own_view = true;
    const glm::vec3 v = fc ? fc->flight_state().velocity : glm::vec3(0.0f);
    // With min_speed above zero, this also keeps a zero velocity from reaching normalize() below.
    const bool flying_now = fc && !fc->snapshot().on_ground && glm::length(v) >= min_speed;
    bool on = false;
    if (flying_now && through_own_view) {
        const UiSystem* ui = engine().find_system<UiSystem>();
        const glm::vec2 screen = ui ? ui->screen() : ui_reference_size;
        const glm::vec3 ahead = fc->object().position() + glm::normalize(v) * reach;
        const ScreenPoint p = project_to_screen(*view, ahead, screen.x / screen.y);
        on = p.on_screen();
        // The projected point is scaled by the screen size: (0.5, 0.5) on 1280 by 720 gives (640,
        // 360).
        if (on)
            if (Widget* w = m->get<Widget>()) w->offset = p.at * screen;
    }
    if (m->shown_self() != on) m->set_shown(on);
}

}  // namespace nq
