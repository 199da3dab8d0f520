/*
 * Passes a body's settings and velocity on to the engine's physics system, looked up afresh on
 * each call. Without one, the component just remembers what it was told.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"

namespace nq {

namespace {
PhysicsSystem* system_of(const RigidBody& rb) { return rb.engine().find_system<PhysicsSystem>(); }
}  // namespace

// The pending velocity is not copied, so a copy starts with none.
RigidBody::RigidBody(const RigidBody& o)
    : Component(o), mass(o.mass), kinematic(o.kinematic), friction(o.friction), restitution(o.restitution) {}

void RigidBody::set_kinematic(bool on) {
    kinematic = on;
    if (auto* s = system_of(*this)) s->rigid_body_changed(*this);
}

glm::vec3 RigidBody::velocity() const {
    if (auto* s = system_of(*this)) return s->velocity_of(*this);
    return has_pending_velocity_ ? pending_velocity_ : glm::vec3(0.0f);
}

void RigidBody::set_velocity(glm::vec3 v) {
    // Kept even when a system takes it now, because velocity() falls back on it without one.
    pending_velocity_ = v;
    has_pending_velocity_ = true;
    if (auto* s = system_of(*this)) s->set_velocity_of(*this, v);
}

void RigidBody::on_enabled_changed() {
    if (auto* s = system_of(*this)) s->rigid_body_changed(*this);
}

}  // namespace nq
