/*
 * Each frame picks the first shown camera whose enabled chase rig is mounted, shows the frame of
 * that plane's family and writes the plane's figures to its labels. The figures come from the
 * flight controller if the plane has one, otherwise speed is worked out from the distance moved
 * since the last frame. With no such camera all frames are hidden and the plane is forgotten.
 */
#include "content/gameplay/cockpit_panel.h"

#include "platform/core/scene_object.h"
#include "platform/vehicles/chase_camera.h"
#include "platform/vehicles/flight_controller.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <cstdio>

namespace nq {

void CockpitPanel::show_family(int family) {
    if (family == shown_family_) return;
    shown_family_ = family;
    // Each family has its own labels, so the remembered figures say nothing about the new ones; -1
    // makes them be written again.
    shown_values_.fill(-1);
    for (std::size_t i = 0; i < looks.size(); ++i)
        if (SceneObject* f = looks[i].frame.get()) f->set_shown(static_cast<int>(i) == family);
}

void CockpitPanel::on_frame(float dt) {
    const SceneObject* plane = nullptr;
    int family = -1;
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        const SceneObject* cam = cameras[i].get();
        const ChaseCamera* chase = cam ? cam->get<ChaseCamera>() : nullptr;
        if (!chase || !chase->enabled() || !chase->mounted || !cam->shown()) continue;
        plane = chase->target.get();
        family = i < families.size() ? static_cast<int>(families[i]) : 0;
        break;
    }
    if (!plane) {
        show_family(-1);
        plane_ = ObjectHandle();
        return;
    }
    show_family(family);
    Look& look = looks[static_cast<std::size_t>(family)];

    const glm::vec3 at = plane->position();
    // Compared before plane_ and last_ are replaced: after a change of plane the distance would
    // span two different planes.
    const bool same = plane_.get() == plane;
    const float moved = glm::length(at - last_);
    last_ = at;
    if (!same) plane_ = ObjectHandle(const_cast<SceneObject*>(plane));

    // Speed starts from the figure on show, which stays when there is no usable earlier position.
    int values[4] = {shown_values_[0], 0, 0, 0};
    if (const FlightController* fc = plane->get<FlightController>()) {
        values[0] = static_cast<int>(std::lround(std::max(fc->snapshot().speed, 0.0f) * fc->airspeed_unit));
        values[1] = fc->snapshot().altitude;
        values[3] = static_cast<int>(std::lround(fc->snapshot().throttle * 100.0f));
    } else if (same && dt > 0.0f) {
        values[0] = static_cast<int>(std::lround(moved / dt * 3.6f));  // taxiing: ground speed
    }
    const glm::vec3 nose = plane->forward();
    int heading = static_cast<int>(std::lround(glm::degrees(std::atan2(nose.x, nose.z))));
    // Brings -180..180 into 0..359, so -90 (west) reads 270.
    values[2] = (heading % 360 + 360) % 360;
    for (std::size_t i = 0; i < 4; ++i) {
        if (values[i] == shown_values_[i]) continue;
        shown_values_[i] = values[i];
        if (TextLabel* t = look.values[i].get()) {
            char buf[16];
            std::snprintf(buf, sizeof buf, i == 2 ? "%03d" : "%d", values[i]);
            t->text = buf;
        }
    }
}

}  // namespace nq
