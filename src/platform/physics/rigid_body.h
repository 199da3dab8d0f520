#pragma once
// Makes an object and the colliders on it and below it one moving body. A dynamic body falls and
// is pushed; a kinematic one is moved only by the scene (our flight and driving models) and
// pushes dynamic bodies without feeling them.
#include "platform/core/component.h"

#include <glm/vec3.hpp>

namespace nq {

class RigidBody final : public Component {
public:
    float mass = 1.0f;  // kg, while dynamic
    bool kinematic = false;
    float friction = 0.5f;
    float restitution = 0.0f;

    RigidBody() = default;
    RigidBody(const RigidBody& o);  // a copy has the settings, not the body

    // "Made kinematic" at run time: the body stops where it stands and forces no longer move it.
    void set_kinematic(bool on);
    bool is_kinematic() const { return kinematic; }

    // World units per second. A kinematic body's velocity is the one its last move gave it.
    glm::vec3 velocity() const;
    void set_velocity(glm::vec3 v);  // dynamic bodies only

private:
    friend class PhysicsSystem;
    void on_enabled_changed() override;
    glm::vec3 pending_velocity_{0.0f};  // applied when the body is made
    bool has_pending_velocity_ = false;
};

}  // namespace nq
