#include "platform/physics/physics_system.h"

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace nq {

namespace {

constexpr float min_extent = 1e-4f;  // world units; a flattened object keeps a sliver of a shape

// One collider as it was built into its body: where its shape sits in the body's frame, and the
// shape's box in its own frame (to tell which part of a compound touched something).
struct Part {
    Ref<Collider> collider;
    glm::vec3 offset{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 lo{0.0f}, hi{0.0f};
};

struct Box {
    glm::vec3 lo{std::numeric_limits<float>::max()};
    glm::vec3 hi{std::numeric_limits<float>::lowest()};
    void add(const Box& b) {
        lo = glm::min(lo, b.lo);
        hi = glm::max(hi, b.hi);
    }
    float distance_to(const Box& b) const {
        const glm::vec3 gap = glm::max(glm::max(b.lo - hi, lo - b.hi), glm::vec3(0.0f));
        return glm::length(gap);
    }
    float distance_to(glm::vec3 p) const { return glm::length(glm::max(glm::max(lo - p, p - hi), glm::vec3(0.0f))); }
};

// The colliders that make one world body: the solid or the trigger colliders of one rigid body,
// or of one static object.
struct Group {
    std::uint64_t key = 0;
    ObjectHandle owner;  // the rigid body's object, or the static object
    bool trigger = false;
    bool rigid = false;                    // owner carries the (enabled) rigid body
    std::vector<Ref<Collider>> colliders;  // active colliders, as registered
    std::vector<Part> parts;               // what the body was built from
    BodyId body = 0;
    BodyKind kind = BodyKind::static_body;
    glm::vec3 pose_pos{0.0f};  // the pose last pushed or pulled
    glm::quat pose_rot{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t pose_version = 0;  // the owner's transform_version() when the pose was taken
};

}  // namespace

struct PhysicsSystem::Impl {
    PhysicsWorld world;
    std::map<std::uint64_t, Group> groups;  // by key: creation order of the owners
    std::unordered_map<const Collider*, std::uint64_t> where;
    std::unordered_map<BodyId, std::uint64_t> by_body;
    std::vector<std::uint64_t> dirty;
    std::vector<std::uint64_t> syncing;  // dirty's keys while sync() works through them
    Engine* engine = nullptr;            // for log lines, once known

    static std::uint64_t key_of(const SceneObject& owner, bool trigger) {
        return owner.id() * 2u + (trigger ? 1u : 0u);
    }

    Group* group(std::uint64_t key) {
        auto it = groups.find(key);
        return it == groups.end() ? nullptr : &it->second;
    }
    const Group* group_of_body(BodyId id) const {
        auto it = by_body.find(id);
        if (it == by_body.end()) return nullptr;
        auto g = groups.find(it->second);
        return g == groups.end() ? nullptr : &g->second;
    }

    void log(const std::string& line) {
        if (engine) engine->log_warning(line);
    }

    // A change in a body's colliders: it leaves the world now and is brought up to date at the
    // next sync.
    void touch(Group& g) {
        if (g.body) world.set_enabled(g.body, false);
        if (std::find(dirty.begin(), dirty.end(), g.key) == dirty.end()) dirty.push_back(g.key);
    }

    void unregister(const Collider& c) {
        auto it = where.find(&c);
        if (it == where.end()) return;
        if (Group* g = group(it->second)) {
            std::erase_if(g->colliders, [&](const Ref<Collider>& r) { return r.get() == &c || !r.alive(); });
            touch(*g);
        }
        where.erase(it);
    }

    void drop_group(std::uint64_t key) {
        Group* g = group(key);
        if (!g) return;
        if (g->body) {
            by_body.erase(g->body);
            world.remove(g->body);
        }
        for (auto& r : g->colliders)
            if (Collider* c = r.get()) where.erase(c);
        std::erase_if(where, [&](const auto& kv) { return kv.second == key; });
        groups.erase(key);
    }

    static std::pair<SceneObject*, RigidBody*> owner_of(Collider& c) {
        for (SceneObject* o = &c.object(); o; o = o->parent())
            if (auto* rb = o->get<RigidBody>(); rb && rb->enabled()) return {o, rb};
        return {&c.object(), nullptr};
    }

    static BodyKind kind_for(const Group& g) {
        if (!g.rigid) return BodyKind::static_body;
        if (g.trigger) return BodyKind::kinematic;  // follows its rigid body's object
        const RigidBody* rb = g.owner.get() ? g.owner.get()->get<RigidBody>() : nullptr;
        return rb && !rb->kinematic ? BodyKind::dynamic : BodyKind::kinematic;
    }

    static bool same_colliders(const Group& g) {
        if (g.parts.size() != g.colliders.size()) return false;
        std::vector<const Collider*> a, b;
        for (auto& p : g.parts) a.push_back(p.collider.get());
        for (auto& c : g.colliders) b.push_back(c.get());
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        return a == b && std::find(a.begin(), a.end(), nullptr) == a.end();
    }

    static Part make_part(Collider& c, glm::vec3 body_pos, glm::quat body_rot, ShapeDesc& shape) {
        const SceneObject& o = c.object();
        const glm::vec3 s = o.lossy_scale();
        const glm::vec3 as = glm::abs(s);
        const glm::quat inv = glm::conjugate(body_rot);
        Part part;
        part.collider = Ref<Collider>(&c);
        part.offset = inv * (o.position() - body_pos);
        part.rotation = glm::normalize(inv * o.rotation());
        glm::vec3 half(0.0f);
        switch (c.shape) {
        case Collider::Shape::box:
            half = glm::max(glm::abs(c.size) * as * 0.5f, glm::vec3(min_extent));
            shape = ShapeDesc::box(half);
            break;
        case Collider::Shape::sphere: {
            const float r = std::max(std::abs(c.radius) * std::max({as.x, as.y, as.z}), min_extent);
            shape = ShapeDesc::sphere(r);
            half = glm::vec3(r);
            break;
        }
        case Collider::Shape::capsule:
        case Collider::Shape::cylinder: {
            const float r = std::max(std::abs(c.radius) * std::max(as.x, as.z), min_extent);
            float h = std::max(std::abs(c.height) * as.y, min_extent);
            if (c.shape == Collider::Shape::capsule) {
                h = std::max(h, 2.0f * r);
                shape = ShapeDesc::capsule(r, h);
            } else {
                shape = ShapeDesc::cylinder(r, h);
            }
            half = glm::vec3(r, h * 0.5f, r);
            break;
        }
        case Collider::Shape::mesh: {
            std::vector<glm::vec3> verts;
            std::vector<std::uint32_t> indices;
            if (c.mesh) {
                verts.reserve(c.mesh->vertices.size());
                for (const glm::vec3& v : c.mesh->vertices) verts.push_back((v + c.center) * s);
                indices = c.mesh->indices;
            }
            Box b;
            for (const glm::vec3& v : verts) b.add(Box{v, v});
            if (verts.empty()) b = Box{glm::vec3(0.0f), glm::vec3(0.0f)};
            part.lo = b.lo;
            part.hi = b.hi;
            shape = ShapeDesc::mesh(std::move(verts), std::move(indices));
            shape.offset = part.offset;
            shape.rotation = part.rotation;
            return part;
        }
        }
        part.offset += part.rotation * (c.center * s);
        part.rotation = glm::normalize(part.rotation * c.turn);
        part.lo = -half;
        part.hi = half;
        shape.offset = part.offset;
        shape.rotation = part.rotation;
        return part;
    }

    void build(Group& g) {
        SceneObject* owner = g.owner.get();
        if (!owner) return;
        glm::vec3 carried_velocity(0.0f);
        bool carry = false;
        if (g.body) {
            if (g.kind == BodyKind::dynamic) {
                carried_velocity = world.velocity(g.body);
                carry = true;
            }
            by_body.erase(g.body);
            world.remove(g.body);
            g.body = 0;
        }
        g.parts.clear();
        const glm::vec3 pos = owner->position();
        const glm::quat rot = owner->rotation();
        BodyDesc desc;
        desc.kind = kind_for(g);
        desc.trigger = g.trigger;
        desc.position = pos;
        desc.rotation = rot;
        desc.user = g.key;
        RigidBody* rb = g.rigid ? owner->get<RigidBody>() : nullptr;
        if (rb) {
            desc.mass = rb->mass;
            desc.friction = rb->friction;
            desc.restitution = rb->restitution;
        }
        for (auto& r : g.colliders) {
            Collider* c = r.get();
            if (!c) continue;
            ShapeDesc shape;
            g.parts.push_back(make_part(*c, pos, rot, shape));
            desc.shapes.push_back(std::move(shape));
        }
        try {
            g.body = world.add(desc);
        } catch (const std::invalid_argument& e) {
            log("physics: no body for " + owner->name() + ": " + e.what());
            return;  // parts stay as built: the same colliders are not tried again until reshaped
        }
        g.kind = desc.kind;
        g.pose_pos = pos;
        g.pose_rot = rot;
        g.pose_version = owner->transform_version();
        by_body[g.body] = g.key;
        if (g.kind == BodyKind::dynamic) {
            if (carry) world.set_velocity(g.body, carried_velocity);
            if (rb && rb->has_pending_velocity_) world.set_velocity(g.body, rb->pending_velocity_);
        }
        if (rb) rb->has_pending_velocity_ = false;
    }

    // Brings every changed body up to date: made, rebuilt, back in the world or left out of it.
    void sync() {
        if (dirty.empty()) return;
        syncing.clear();
        syncing.swap(dirty);  // both keep their room: no allocation from one sync to the next
        for (std::uint64_t key : syncing) {
            Group* g = group(key);
            if (!g) continue;
            if (!g->owner.alive()) {
                drop_group(key);
                continue;
            }
            std::erase_if(g->colliders, [](const Ref<Collider>& r) { return !r.alive(); });
            if (g->colliders.empty()) continue;  // stays out of the world, ready to come back
            if (g->body && same_colliders(*g)) {
                SceneObject* owner = g->owner.get();
                world.teleport(g->body, owner->position(), owner->rotation());
                g->pose_pos = owner->position();
                g->pose_rot = owner->rotation();
                g->pose_version = owner->transform_version();
                world.set_enabled(g->body, true);
            } else if (!(g->body == 0 && same_colliders(*g))) {  // a body that failed is not retried
                build(*g);
            }
        }
    }

    Box world_box(const Group& g, const Part& p) const {
        const Pose pose = world.pose(g.body);
        const glm::quat q = pose.rotation * p.rotation;
        const glm::vec3 centre_local = (p.lo + p.hi) * 0.5f;
        const glm::vec3 half_local = (p.hi - p.lo) * 0.5f;
        const glm::vec3 centre = pose.position + pose.rotation * (p.offset + p.rotation * centre_local);
        const glm::mat3 m = glm::mat3_cast(q);
        glm::vec3 half(0.0f);
        for (int col = 0; col < 3; ++col) half += glm::abs(m[col]) * half_local[col];
        return Box{centre - half, centre + half};
    }

    Box group_box(const Group& g) const {
        Box b;
        for (const Part& p : g.parts) b.add(world_box(g, p));
        return b;
    }

    // The collider object of a group that touched something near `near`.
    template <class Near>
    SceneObject* part_object(const Group& g, const Near& near) const {
        if (g.parts.size() == 1) return g.parts.front().collider.object().get();
        SceneObject* best = nullptr;
        float best_d = std::numeric_limits<float>::max();
        for (const Part& p : g.parts) {
            SceneObject* o = p.collider.object().get();
            if (!o) continue;
            const float d = world_box(g, p).distance_to(near);
            if (d < best_d) {
                best_d = d;
                best = o;
            }
        }
        return best;
    }

    bool is_obstacle(const Group& g, const SceneObject* part) const {
        for (const Part& p : g.parts)
            if (p.collider.object().get() == part)
                if (const Collider* c = p.collider.get(); c && c->obstacle) return true;
        return false;
    }
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {
    // Both sync lists have room from the start: the first collider changed in play (a checkpoint
    // taken) allocates nothing, whichever of the two the last sync left empty.
    impl_->dirty.reserve(64);
    impl_->syncing.reserve(64);
}
PhysicsSystem::~PhysicsSystem() = default;

const PhysicsWorld& PhysicsSystem::world() const { return impl_->world; }
PhysicsWorld& PhysicsSystem::world() { return impl_->world; }
std::size_t PhysicsSystem::body_count() const { return impl_->world.body_count(); }

BodyId PhysicsSystem::body_of(const SceneObject& obj) const {
    impl_->sync();
    for (bool trigger : {false, true})
        if (const Group* g = impl_->group(Impl::key_of(obj, trigger)); g && g->body) return g->body;
    // A collider object under a rigid body: the body its colliders joined.
    for (const auto& c : obj.components())
        if (auto* col = dynamic_cast<const Collider*>(c.get())) {
            auto it = impl_->where.find(col);
            if (it == impl_->where.end()) continue;
            if (const Group* g = impl_->group(it->second); g && g->body) return g->body;
        }
    return 0;
}

void PhysicsSystem::collider_changed(Collider& c, bool reshape) {
    Impl& m = *impl_;
    m.engine = &c.engine();
    m.unregister(c);
    if (!c.active() || c.object().destroyed()) return;
    auto [owner, rb] = Impl::owner_of(c);
    const std::uint64_t key = Impl::key_of(*owner, c.trigger);
    Group* g = m.group(key);
    if (!g) {
        g = &m.groups[key];
        g->key = key;
        g->owner = ObjectHandle(owner);
        g->trigger = c.trigger;
    }
    g->rigid = rb != nullptr;
    g->colliders.push_back(Ref<Collider>(&c));
    if (reshape) g->parts.clear();
    m.where[&c] = key;
    m.touch(*g);
}

void PhysicsSystem::rigid_body_changed(RigidBody& rb) {
    Impl& m = *impl_;
    SceneObject& obj = rb.object();
    if (obj.destroyed()) return;
    Group* solid = m.group(Impl::key_of(obj, false));
    Group* trig = m.group(Impl::key_of(obj, true));
    const bool rigid_now = rb.enabled();
    const bool was_rigid = (solid && solid->rigid) || (trig && trig->rigid);
    const bool had_groups = solid || trig;
    if (had_groups && rigid_now == was_rigid) {
        // Only the kind changed: at once, in place.
        if (solid && solid->body) {
            const BodyKind want = Impl::kind_for(*solid);
            if (want != solid->kind) {
                try {
                    m.world.set_kind(solid->body, want);
                    solid->kind = want;
                } catch (const std::invalid_argument& e) {
                    m.log("physics: " + obj.name() + " keeps its kind: " + e.what());
                }
            }
        }
        return;
    }
    // Becoming (or no longer being) a rigid body regroups every collider below it.
    std::vector<SceneObject*> stack{&obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto* c : o->get_all<Collider>()) collider_changed(*c, true);
        for (auto* child : o->children()) stack.push_back(child);
    }
}

glm::vec3 PhysicsSystem::velocity_of(const RigidBody& rb) const {
    impl_->sync();
    if (const Group* g = impl_->group(Impl::key_of(rb.object(), false)); g && g->body)
        return impl_->world.velocity(g->body);
    return rb.has_pending_velocity_ ? rb.pending_velocity_ : glm::vec3(0.0f);
}

void PhysicsSystem::set_velocity_of(RigidBody& rb, glm::vec3 v) {
    Group* g = impl_->group(Impl::key_of(rb.object(), false));
    if (!g || !g->body || g->kind != BodyKind::dynamic) return;  // kept pending for the body to come
    impl_->world.set_velocity(g->body, v);
    rb.has_pending_velocity_ = false;
}

void PhysicsSystem::on_object_destroyed(SceneObject& obj) {
    Impl& m = *impl_;
    for (auto& comp : obj.components())
        if (auto* c = component_cast<Collider>(comp.get())) m.unregister(*c);
    m.drop_group(Impl::key_of(obj, false));
    m.drop_group(Impl::key_of(obj, true));
}

void PhysicsSystem::on_physics_step(Engine& engine, float dt, std::vector<Contact>& began) {
    Impl& m = *impl_;
    m.engine = &engine;
    m.sync();

    // The scene's poses go in. Static scenery whose transform has not changed since its pose was
    // taken is left as it is.
    for (auto& [key, g] : m.groups) {
        if (!g.body || g.colliders.empty()) continue;
        SceneObject* owner = g.owner.get();
        if (!owner) continue;
        const std::uint64_t version = owner->transform_version();
        if (!g.rigid && version == g.pose_version) continue;
        if (!m.world.enabled(g.body)) continue;
        const BodyKind want = Impl::kind_for(g);
        if (want != g.kind) {  // the rigid body's flag was written directly
            try {
                m.world.set_kind(g.body, want);
                g.kind = want;
            } catch (const std::invalid_argument&) {}
        }
        const glm::vec3 p = owner->position();
        const glm::quat q = owner->rotation();
        if (g.kind == BodyKind::kinematic && glm::distance(p, g.pose_pos) > PhysicsSystem::jump_distance)
            m.world.teleport(g.body, p, q);  // put at a start pose: nothing on the way is met
        else if (g.kind == BodyKind::kinematic || p != g.pose_pos || q != g.pose_rot)
            m.world.set_pose(g.body, p, q);
        g.pose_pos = p;
        g.pose_rot = q;
        g.pose_version = version;
    }

    const std::vector<ContactEvent>& events = m.world.step(dt);  // valid until the next step: no copy

    // Dynamic bodies' poses come back out.
    for (auto& [key, g] : m.groups) {
        if (!g.body || g.kind != BodyKind::dynamic || !m.world.enabled(g.body)) continue;
        SceneObject* owner = g.owner.get();
        if (!owner) continue;
        const Pose pose = m.world.pose(g.body);
        owner->set_position(pose.position);
        owner->set_rotation(pose.rotation);
        g.pose_pos = owner->position();
        g.pose_rot = owner->rotation();
        g.pose_version = owner->transform_version();
    }

    for (const ContactEvent& e : events) {
        const Group* ga = m.group_of_body(e.a);
        const Group* gb = m.group_of_body(e.b);
        if (!ga || !gb || !m.world.alive(e.a) || !m.world.alive(e.b)) continue;
        SceneObject* ca = m.part_object(*ga, m.group_box(*gb));
        SceneObject* cb = m.part_object(*gb, m.group_box(*ga));
        SceneObject* ra = ga->owner.get();
        SceneObject* rb = gb->owner.get();
        if (!ca || !cb || !ra || !rb) continue;
        began.push_back(Contact{ObjectHandle(ca), ObjectHandle(cb), e.trigger});
        if (ra != ca || rb != cb) began.push_back(Contact{ObjectHandle(ra), ObjectHandle(rb), e.trigger});
    }
}

std::optional<PhysicsHit> PhysicsSystem::raycast(glm::vec3 from, glm::vec3 to, bool hit_triggers,
                                                 const SceneObject* ignore) const {
    Impl& m = *impl_;
    m.sync();
    const BodyId skip = ignore ? body_of(*ignore) : 0;
    auto hit = m.world.raycast(from, to, skip, hit_triggers);
    if (!hit) return std::nullopt;
    const Group* g = m.group_of_body(hit->body);
    if (!g) return std::nullopt;
    PhysicsHit out;
    out.object = ObjectHandle(m.part_object(*g, hit->point));
    out.point = hit->point;
    out.normal = hit->normal;
    out.distance = glm::length(to - from) * hit->fraction;
    return out;
}

float PhysicsSystem::ground_height(float x, float z, bool include_obstacles) const {
    Impl& m = *impl_;
    m.sync();
    glm::vec3 from(x, ground_ray_top, z);
    const glm::vec3 to(x, -ground_ray_top, z);
    BodyId skip = 0;
    // Moving bodies (planes, vehicles, crew) are never ground: the ray does not test them at all.
    // Obstacles, unless asked for, are looked through from just below where the ray met them.
    for (int i = 0; i < 32; ++i) {
        auto hit = m.world.raycast(from, to, skip, false, true);
        if (!hit) return 0.0f;
        const Group* g = m.group_of_body(hit->body);
        if (g && g->kind == BodyKind::static_body &&
            (include_obstacles || !m.is_obstacle(*g, m.part_object(*g, hit->point))))
            return hit->point.y;
        skip = hit->body;
        from = glm::vec3(x, hit->point.y - 1e-3f, z);
    }
    return 0.0f;
}

}  // namespace nq
