/*
 * Describes collision shapes and reports their changes to the physics system, if the engine has
 * one. The setters only write fields and return the collider for chaining, so a body already made
 * keeps its old shape until refresh() is called. Enabling and disabling report without a reshape,
 * which lets an unchanged body be put back instead of rebuilt.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"

namespace nq {

namespace {
PhysicsSystem* system_of(const Collider& c) { return c.engine().find_system<PhysicsSystem>(); }
}  // namespace

Collider& Collider::set_box(glm::vec3 full_size, glm::vec3 offset) {
    shape = Shape::box;
    size = full_size;
    center = offset;
    return *this;
}

Collider& Collider::set_capsule(float r, float total_height, glm::vec3 offset) {
    shape = Shape::capsule;
    radius = r;
    height = total_height;
    center = offset;
    return *this;
}

Collider& Collider::set_cylinder(float r, float total_height, glm::vec3 offset) {
    shape = Shape::cylinder;
    radius = r;
    height = total_height;
    center = offset;
    return *this;
}

Collider& Collider::set_mesh(std::shared_ptr<const TriangleMesh> triangles) {
    shape = Shape::mesh;
    mesh = std::move(triangles);
    return *this;
}

Collider& Collider::set_trigger(bool on) {
    trigger = on;
    return *this;
}

Collider& Collider::set_turn(glm::quat shape_turn) {
    turn = shape_turn;
    return *this;
}

// Passing true discards the record of built parts, so the next sync makes the body anew.
void Collider::refresh() {
    if (auto* s = system_of(*this)) s->collider_changed(*this, true);
}

void Collider::on_enable() {
    if (auto* s = system_of(*this)) s->collider_changed(*this);
}

void Collider::on_disable() {
    if (auto* s = system_of(*this)) s->collider_changed(*this);
}

}  // namespace nq
