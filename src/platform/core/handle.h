#pragma once
// Handles point at scene objects and components without owning them. A handle to a destroyed
// object reports !alive() at once, even before the engine frees the object at the end of the frame.
#include <memory>

namespace nq {

class SceneObject;

class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(SceneObject* obj);  // NOLINT: implicit from an object the scene built
    ObjectHandle(SceneObject& obj) : ObjectHandle(&obj) {}

    bool alive() const;
    explicit operator bool() const { return alive(); }
    // The object, or nullptr when it is gone.
    SceneObject* get() const;
    // Dereferencing a dead handle logs once and yields a detached stand-in object, so a missing
    // scene reference never crashes the game (the stand-in absorbs shows, hides and moves).
    SceneObject* operator->() const;
    SceneObject& operator*() const { return *operator->(); }

    bool operator==(const ObjectHandle& o) const { return get() == o.get(); }

private:
    // The engine owns every object through a shared pointer on its own thread: while the weak
    // pointer has not expired, raw_ is the object (a test of the count, no locking copy).
    std::weak_ptr<SceneObject> ptr_;
    SceneObject* raw_ = nullptr;
};

// A component on a scene object; alive while its object is.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* comp);  // NOLINT
    Ref(T& comp) : Ref(&comp) {}

    bool alive() const { return comp_ && obj_.alive(); }
    explicit operator bool() const { return alive(); }
    T* get() const { return alive() ? comp_ : nullptr; }
    T* operator->() const { return get(); }  // nullptr once gone: test alive() first
    T& operator*() const { return *get(); }
    ObjectHandle object() const { return obj_; }

private:
    ObjectHandle obj_;
    T* comp_ = nullptr;
};

}  // namespace nq
