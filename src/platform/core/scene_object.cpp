/*
 * Implements a tree of transforms whose world matrices are computed lazily. Setters store local
 * values, converting world input through the parent, and mark the cached world matrix and rotation
 * out of date here and below; the next read that needs them recomputes them, refreshing parents on
 * the way. The engine is told of renames, changes in visibility, new components and destruction.
 */
#include "platform/core/scene_object.h"

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

#include <algorithm>

namespace nq {

SceneObject::SceneObject(Engine& engine, std::string name, std::uint64_t id)
    : engine_(&engine), id_(id), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::set_name(std::string name) {
    // Several objects can share a name, so the entry is matched by pointer. This must run before
    // name_ changes, since the old name is the search key.
    auto range = engine_->by_name_.equal_range(name_);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == this) {
            engine_->by_name_.erase(it);
            break;
        }
    name_ = std::move(name);
    if (!destroyed_) engine_->by_name_.emplace(name_, this);
}

bool SceneObject::shown() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->shown_self_) return false;
    return !destroyed_;
}

void SceneObject::set_shown(bool on) {
    if (shown_self_ == on || destroyed_) return;
    // Compared before and after because an ancestor can mask the flag: showing a child under a
    // hidden parent changes nothing visible, so the engine is not told.
    const bool before = shown();
    shown_self_ = on;
    const bool after = shown();
    if (before != after) engine_->object_shown_changed(*this, after);
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world) {
    if (parent == parent_ || parent == this) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    const bool before = shown();
    // The world pose is read before parent_ changes, as it is worked out through the old parent.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossy_scale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    touch_transform();
    if (keep_world) {
        set_position(wp);
        set_rotation(wr);
        const glm::vec3 ps = parent_ ? parent_->lossy_scale() : glm::vec3(1.0f);
        // Dividing by the parent's scale undoes it: a world scale of 6 under a parent of 2 is
        // stored as 3. On an axis where the parent's scale is zero, the world value is stored
        // undivided.
        local_scale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
        touch_transform();
    }
    const bool after = shown();
    if (before != after) engine_->object_shown_changed(*this, after);
}

SceneObject* SceneObject::find_child(std::string_view name) const {
    for (auto* c : children_) {
        if (c->name_ == name && !c->destroyed_) return c;
        if (auto* f = c->find_child(name)) return f;
    }
    return nullptr;
}

void SceneObject::touch_subtree() {
    world_dirty_ = true;
    for (SceneObject* c : children_)
        if (!c->world_dirty_) c->touch_subtree();
}

void SceneObject::update_world() const {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), local_pos_) * glm::mat4_cast(local_rot_) *
        glm::scale(glm::mat4(1.0f), local_scale_);
    if (parent_) {
        world_ = parent_->world_matrix() * local;
        world_rot_ = glm::normalize(parent_->rotation() * local_rot_);
    } else {
        world_ = local;
        world_rot_ = local_rot_;
    }
    // The parent was refreshed above, so an up-to-date object never sits under an outdated one;
    // touch_subtree relies on that when it skips children already marked.
    world_dirty_ = false;
}

std::uint64_t SceneObject::transform_version() const {
    // The newest stamp from here to the root. One clock serves all objects, so a later change
    // outranks earlier ones: own stamp 5 with a parent at 9 gives 9.
    std::uint64_t v = changed_at_;
    for (const SceneObject* p = parent_; p; p = p->parent_) v = std::max(v, p->changed_at_);
    return v;
}

const glm::mat4& SceneObject::world_matrix() const {
    if (world_dirty_) update_world();
    return world_;
}

glm::vec3 SceneObject::position() const {
    if (!parent_) return local_pos_;
    // The object's own rotation and scale do not move its origin, so the parent's matrix is
    // enough.
    return glm::vec3(parent_->world_matrix() * glm::vec4(local_pos_, 1.0f));
}

void SceneObject::set_position(const glm::vec3& world) {
    if (!parent_) {
        local_pos_ = world;
    } else {
        local_pos_ = glm::vec3(glm::inverse(parent_->world_matrix()) * glm::vec4(world, 1.0f));
    }
    touch_transform();
}

glm::quat SceneObject::rotation() const {
    if (!parent_) return local_rot_;
    if (world_dirty_) update_world();
    return world_rot_;
}

void SceneObject::set_rotation(const glm::quat& world) {
    local_rot_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    touch_transform();
}

// Multiplied axis by axis without regard to rotation, so it is inexact for a rotated child under
// an unevenly scaled parent.
glm::vec3 SceneObject::lossy_scale() const { return parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_; }

void SceneObject::move_towards(const glm::vec3& target, float max_distance) {
    set_position(nq::move_towards(position(), target, max_distance));
}

void SceneObject::look_at(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 d = target - position();
    // A target this close gives no usable direction, so the rotation stays.
    if (glm::length(d) < 1e-6f) return;
    set_rotation(look_rotation(d, up));
}

void SceneObject::rotate(const glm::vec3& degrees, Space space) {
    const glm::quat q = quat_from_euler(degrees);
    if (space == Space::self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        local_rot_ = glm::normalize(local_rot_ * q);
        touch_transform();
    } else {
        set_rotation(q * rotation());
    }
}

void SceneObject::rotate_about(const glm::vec3& axis, float degrees, Space space) {
    if (glm::length(axis) < 1e-9f) return;
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::self) {
        local_rot_ = glm::normalize(local_rot_ * q);
        touch_transform();
    } else {
        set_rotation(q * rotation());
    }
}

void SceneObject::copy_pose_from(const SceneObject& marker) {
    set_position(marker.position());
    set_rotation(marker.rotation());
}

Component& SceneObject::attach(std::unique_ptr<Component> c, Component::CloneFn clone) {
    c->owner_ = this;
    c->clone_ = clone;
    // Taken before the move empties c; the component itself stays at the same address when the
    // vector grows.
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_->register_component(ref);
    return ref;
}

void SceneObject::destroy() { engine_->mark_destroyed(*this); }

void SceneObject::keep_across_loads() {
    if (parent_) set_parent(nullptr, true);
    keep_ = true;
}

}  // namespace nq
