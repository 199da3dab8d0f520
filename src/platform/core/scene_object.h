#pragma once
// A scene object: a named, tagged node with a transform, shown or hidden through its hierarchy,
// carrying components. Objects are owned by the engine; hold them through ObjectHandle.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform_math.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace nq {

class Engine;

enum class Space {
    world,
    self
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(Engine& engine, std::string name, std::uint64_t id);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Engine& engine() const { return *engine_; }
    std::uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name);
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    ObjectHandle handle() { return ObjectHandle(this); }

    // Shown and hidden. shown() is true when this object and every ancestor are shown.
    bool shown_self() const { return shown_self_; }
    bool shown() const;
    void show() { set_shown(true); }
    void hide() { set_shown(false); }
    void set_shown(bool on);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Re-parents; with keep_world the world pose and scale stay as they are.
    void set_parent(SceneObject* parent, bool keep_world = true);
    // A descendant with that name (depth first), shown or not.
    SceneObject* find_child(std::string_view name) const;

    // Local transform (relative to the parent).
    const glm::vec3& local_position() const { return local_pos_; }
    const glm::quat& local_rotation() const { return local_rot_; }
    const glm::vec3& local_scale() const { return local_scale_; }
    void set_local_position(const glm::vec3& p) {
        local_pos_ = p;
        touch_transform();
    }
    void set_local_rotation(const glm::quat& q) {
        local_rot_ = glm::normalize(q);
        touch_transform();
    }
    void set_local_scale(const glm::vec3& s) {
        local_scale_ = s;
        touch_transform();
    }
    glm::vec3 local_euler_angles() const { return euler_from_quat(local_rot_); }
    void set_local_euler_angles(const glm::vec3& deg) {
        local_rot_ = quat_from_euler(deg);
        touch_transform();
    }

    // World transform. The world matrix and rotation are kept from one change to the next: a
    // change to an object's transform or parent marks it and everything below it out of date.
    const glm::mat4& world_matrix() const;
    glm::vec3 position() const;
    void set_position(const glm::vec3& world);
    glm::quat rotation() const;
    void set_rotation(const glm::quat& world);
    glm::vec3 euler_angles() const { return euler_from_quat(rotation()); }
    void set_euler_angles(const glm::vec3& deg) { set_rotation(quat_from_euler(deg)); }
    glm::vec3 lossy_scale() const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 side() const { return rotation() * glm::vec3(1, 0, 0); }

    // Straight move toward a world point by at most max_distance.
    void move_towards(const glm::vec3& target, float max_distance);
    // Turns so that +z faces the point, keeping world up.
    void look_at(const glm::vec3& target, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
    // Turns by Euler angles (degrees) about the world axes or the object's own axes.
    void rotate(const glm::vec3& degrees, Space space = Space::self);
    void rotate_about(const glm::vec3& axis, float degrees, Space space = Space::self);
    // Copies a start pose from a marker: world position, then world rotation.
    void copy_pose_from(const SceneObject& marker);
    // Grows whenever this object's world transform may have changed (its own transform, an
    // ancestor's, or its parent): a system that copies poses compares it with the one it saw.
    std::uint64_t transform_version() const;

    // Components.
    template <class T, class... Args>
    T& add(Args&&... args);
    template <class T>
    T* get() const;
    template <class T>
    T* get_in_children() const;  // this object first, then descendants depth first
    template <class T>
    std::vector<T*> get_all() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lifetime.
    void destroy();
    bool destroyed() const { return destroyed_; }
    // Marks this object (it becomes a root) to survive scene loads.
    void keep_across_loads();
    bool kept_across_loads() const { return keep_; }

private:
    friend class Engine;
    Component& attach(std::unique_ptr<Component> c, Component::CloneFn clone);
    // Marks the cached world transform of this object and its descendants out of date. An
    // object out of date has all its descendants out of date too, so the walk stops at one.
    void touch_transform() {
        changed_at_ = ++transform_clock_;
        if (!world_dirty_) touch_subtree();
    }
    void touch_subtree();
    void update_world() const;

    Engine* engine_;
    std::uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool shown_self_ = true;
    bool destroyed_ = false;
    bool keep_ = false;
    bool awaiting_create_ = false;  // in the engine's creation batch
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    glm::vec3 local_pos_{0.0f};
    glm::quat local_rot_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
    std::vector<std::unique_ptr<Component>> components_;
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat world_rot_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool world_dirty_ = true;
    std::uint64_t changed_at_ = 0;                     // transform_clock_ at this object's last own change
    static inline std::uint64_t transform_clock_ = 0;  // counts transform changes of every object
};

template <class T, class... Args>
T& SceneObject::add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    Component::CloneFn clone = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        clone = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...), clone));
}

// The component as a T, or nullptr. Most component classes are final: for those the test is
// one comparison of type records, not a walk of the class hierarchy (get<> runs many times a
// frame). The records are compared by address: the game is linked into one program, where the
// linker keeps one record a type; type_info's == would compare the mangled names as strings each
// time the types differ, which is most times.
template <class T>
T* component_cast(Component* c) {
    if constexpr (std::is_final_v<T>)
        return &typeid(*c) == &typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

template <class T>
T* SceneObject::get() const {
    for (auto& c : components_)
        if (auto* t = component_cast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
T* SceneObject::get_in_children() const {
    if (auto* t = get<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->get_in_children<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::get_all() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = component_cast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
Ref<T>::Ref(T* comp) : obj_(comp ? &comp->object() : nullptr), comp_(comp) {}

}  // namespace nq
