/*
 * Holds a walker's destination and reports enabling and disabling to the engine's NavSystem;
 * velocity is read from that system, or is zero when there is none.
 */
#include "platform/nav/nav_agent.h"

#include "platform/core/engine.h"
#include "platform/nav/nav_system.h"

namespace nq {

// destination_sent_ and agent_ keep their defaults, so a copy starts with its destination unsent
// and off the mesh.
NavAgent::NavAgent(const NavAgent& o)
    : Behaviour(o),
      speed(o.speed),
      acceleration(o.acceleration),
      radius(o.radius),
      height(o.height),
      avoidance(o.avoidance),
      destination_(o.destination_),
      has_destination_(o.has_destination_) {}

void NavAgent::set_destination(glm::vec3 p) {
    if (has_destination_ && p == destination_) return;
    destination_ = p;
    has_destination_ = true;
    destination_sent_ = false;
}

glm::vec3 NavAgent::velocity() const {
    if (auto* s = engine().find_system<NavSystem>()) return s->velocity_of(*this);
    return glm::vec3(0.0f);
}

void NavAgent::on_enable() {
    if (auto* s = engine().find_system<NavSystem>()) s->agent_changed(*this);
}

void NavAgent::on_disable() {
    if (auto* s = engine().find_system<NavSystem>()) s->agent_changed(*this);
}

}  // namespace nq
