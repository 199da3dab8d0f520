#pragma once
// The scene's physics: keeps a PhysicsWorld in step with the shown objects that carry colliders,
// steps it at the engine's fixed 1/60 s of game time and turns the contacts that began into the
// engine's trigger entries and collisions. It is also the game's ground-height service.
//
// Bodies. The colliders of one rigid body (the nearest RigidBody on the collider's object or
// above it) make one compound body, its trigger colliders a second one that follows it; the
// colliders of an object with no rigid body above it make a static body of that object. Bodies
// are made lazily, before the next step or query, from the shapes and poses of that moment; a
// collider hidden, disabled or destroyed leaves the world at once. A body whose set of colliders
// changes is made anew, so the overlaps it is in then count as entries again; so does one shown
// again after it was hidden. Shapes are read when the body is made: Collider::refresh() after
// changing one (or its object's scale, or its place under its rigid body) at run time.
//
// Poses. Before each step the scene's poses of kinematic and static bodies are pushed into the
// world (a kinematic move is swept, so a fast plane cannot pass through a thin ring unseen; a
// move longer than jump_distance is a jump);
// dynamic bodies are pulled back into their objects after it.
//
// Contacts. Each side of a contact has a collider object (the one whose collider touched) and a
// body object (the rigid body's object, or the collider object for static scenery). Collider
// objects hear each other, and when either side's two differ, the body objects hear each other
// too: the plane hears the ring, and so does the wing whose collider entered it. A side whose
// two objects are one hears both from a side whose two differ.
#include "platform/core/ground.h"
#include "platform/physics/physics_world.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <memory>
#include <optional>

namespace nq {

class Collider;
class RigidBody;

struct PhysicsHit {
    ObjectHandle object;  // the collider's object
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;  // from the ray's start
};

class PhysicsSystem final : public GroundService {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The closest collider along the segment, triggers only if asked, skipping the body that
    // `ignore`'s colliders belong to.
    std::optional<PhysicsHit> raycast(glm::vec3 from, glm::vec3 to, bool hit_triggers = false,
                                      const SceneObject* ignore = nullptr) const;

    // Ground height: the highest solid static surface under (x, z) (runway, terrain, roofs);
    // moving bodies and triggers never count, obstacles only when asked. 0 where there is none.
    float ground_height(float x, float z, bool include_obstacles = false) const override;

    // The world body that `obj`'s colliders (or, for a rigid body's object, its solid colliders)
    // belong to; 0 when there is none yet.
    BodyId body_of(const SceneObject& obj) const;
    std::size_t body_count() const;  // bodies in the world, enabled or not
    const PhysicsWorld& world() const;
    PhysicsWorld& world();

    // Engine hooks.
    void on_physics_step(Engine& engine, float dt, std::vector<Contact>& began) override;
    void on_object_destroyed(SceneObject& obj) override;

    // Called by the components.
    void collider_changed(Collider& c, bool reshape = false);
    void rigid_body_changed(RigidBody& rb);
    glm::vec3 velocity_of(const RigidBody& rb) const;
    void set_velocity_of(RigidBody& rb, glm::vec3 v);

    static constexpr float ground_ray_top = 10000.0f;  // world y the ground rays start from
    // A kinematic body moved further than this in one step was put somewhere (a start pose), not
    // flown there: it jumps, and meets nothing on the way. 1500 world units a second at 1/60 s.
    static constexpr float jump_distance = 25.0f;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace nq
