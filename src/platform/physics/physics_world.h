#pragma once
// The rigid-body world the game's objects live in: solid bodies that collide, trigger volumes
// that report when something enters them, and kinematic bodies that our own flight and driving
// models move by hand. Bodies are plain integer ids with a user value; the scene layer maps them
// to its objects. Backed by Bullet, which stays inside the .cpp.
//
// Units are metres, seconds and kilograms; +Y is up.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nq {

// Never reused within one world, so a stale id can always be told from a live one. 0 is never valid.
using BodyId = std::uint32_t;

enum class BodyKind : std::uint8_t {
    static_body,  // never moves by itself; meets moving bodies only
    kinematic,    // moved only by set_pose (our flight model); pushes dynamic bodies, feels nothing
    dynamic,      // moved by gravity, forces and contacts
};

// One collision shape of a body, placed by offset and rotation in the body's own frame.
struct ShapeDesc {
    enum class Type : std::uint8_t {
        box,       // half_extents
        sphere,    // radius
        capsule,   // radius, height (total, caps included), along local Y
        cylinder,  // radius, height (total), along local Y
        mesh,      // vertices + indices (three per triangle); static or kinematic bodies only. A
                   // grid of heights (rows along +z of points along +x; cell (i, j) as triangles
                   // (i,j) (i,j+1) (i+1,j+1) and (i,j) (i+1,j+1) (i+1,j)) is held as a heightfield,
                   // which needs no tree of bounds built: the same triangles.
    };
    Type type = Type::box;
    glm::vec3 half_extents{0.5f};
    float radius = 0.5f;
    float height = 1.0f;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    glm::vec3 offset{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    static ShapeDesc box(glm::vec3 half_extents);
    static ShapeDesc sphere(float radius);
    static ShapeDesc capsule(float radius, float height);
    static ShapeDesc cylinder(float radius, float height);
    static ShapeDesc mesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
};

struct BodyDesc {
    std::vector<ShapeDesc> shapes;  // one or more; more than one, or an offset one, makes a compound
    BodyKind kind = BodyKind::static_body;
    bool trigger = false;  // reports entries, never pushes or is pushed
    float mass = 1.0f;     // kg; used while the body is dynamic, must then be > 0
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};   // applied to every shape and offset; round shapes take radius * scale.x
    std::uint64_t user = 0;  // the caller's own value, handed back by user()
    float friction = 0.5f;
    float restitution = 0.0f;
};

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A contact that began in the step that returned it.
//   trigger == true:  a is the trigger (the lower id when both are), b what entered it.
//   trigger == false: two solid bodies started to touch; a < b.
struct ContactEvent {
    BodyId a = 0;
    BodyId b = 0;
    bool trigger = false;
};

struct RayHit {
    BodyId body = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float fraction = 0.0f;  // 0 at the ray's start, 1 at its end
};

// Contacts. After each step the world is tested at the poses the step ended with, so a contact
// is reported on the very step it begins. Only pairs with at least one moving (kinematic or
// dynamic) body meet; two static bodies never do, whether solid or trigger.
//  - Trigger entry: reported once when the overlap begins; again only after the body has fully
//    left and comes back.
//  - Solid collision: reported once when two solid bodies come within touch_slop of each other;
//    again only after they have been more than separation_distance apart.
//  - Swept entry: a moving solid body is also swept from its pose after the previous step to its
//    pose now, so one that passes right through a thin static trigger within a single step still
//    enters it. A kinematic body is swept against static solid bodies too (it would otherwise fly
//    through a thin obstacle unseen); dynamic bodies meet those through Bullet's own solver.
//    Two moving bodies, and moving triggers, are tested at the end pose only.
//
// Handling events: step() returns a vector that stays valid until the next step. Removing or
// disabling bodies while reading it is safe; an event may then name a body that is gone, so check
// alive() (or your own liveness) before acting on each side. A removed or disabled body is out of
// the world at once: no contact with it is reported afterwards. Operations on an id that is not
// alive do nothing, and queries on it return defaults.
class PhysicsWorld {
public:
    // Solid bodies closer than this start to touch: a body let down onto another is held a hair
    // above it by the solver for a while, and one at rest hovers around zero on either side.
    static constexpr float touch_slop = 0.005f;  // metres
    // Touching solid bodies stay touching until they are this far apart.
    static constexpr float separation_distance = 0.02f;  // metres

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Throws std::invalid_argument on a body Bullet cannot simulate: no shape, a non-positive or
    // non-finite size, a mesh index out of range, a mesh on a dynamic body, a dynamic mass <= 0.
    BodyId add(const BodyDesc& desc);
    void remove(BodyId id);
    bool alive(BodyId id) const;
    std::size_t body_count() const;         // alive bodies, enabled or not
    std::size_t heightfield_count() const;  // distinct mesh shapes of alive bodies held as heightfields

    // A disabled body (a hidden object) leaves the world at once and keeps its pose and kind;
    // enabled again, it comes back as new, so an overlap it is in then is an entry again.
    void set_enabled(BodyId id, bool enabled);
    bool enabled(BodyId id) const;

    // Changes the kind at run time (a vehicle "made kinematic" stops where it stands). Its velocity
    // is cleared. Throws std::invalid_argument when making a body with a mesh dynamic.
    void set_kind(BodyId id, BodyKind kind);
    BodyKind kind(BodyId id) const;

    // Kinematic body: a move, done before the step; the next step sweeps contacts along it and
    // gives the body the velocity of the move. Static or dynamic body: a teleport (a dynamic one
    // keeps its velocity).
    void set_pose(BodyId id, glm::vec3 position, glm::quat rotation);
    // A jump with nothing swept in between; a kinematic body's velocity becomes zero.
    void teleport(BodyId id, glm::vec3 position, glm::quat rotation);
    Pose pose(BodyId id) const;

    // Velocities and forces act on dynamic bodies only (and wake them). A kinematic body's velocity
    // is the one its last move gave it. Forces and torques last for the next step only; offsets
    // are world-space, from the body's origin.
    void set_velocity(BodyId id, glm::vec3 velocity);
    glm::vec3 velocity(BodyId id) const;
    void apply_impulse(BodyId id, glm::vec3 impulse, glm::vec3 offset = glm::vec3(0.0f));

    void set_gravity(glm::vec3 gravity);  // (0, -9.81, 0) by default
    glm::vec3 gravity() const;

    // One step of dt seconds (the engine's fixed 1/60 s); returns the contacts that began in it.
    // A dt that is not positive steps nothing and returns no contacts.
    const std::vector<ContactEvent>& step(float dt);

    // The closest body along the segment, skipping `ignore` and, unless asked for, triggers;
    // with static_only, moving bodies too (they are left out before any shape is tested).
    std::optional<RayHit> raycast(glm::vec3 from, glm::vec3 to, BodyId ignore = 0, bool hit_triggers = false,
                                  bool static_only = false) const;

    std::uint64_t user(BodyId id) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace nq
