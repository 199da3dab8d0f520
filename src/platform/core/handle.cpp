#include "platform/core/handle.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

#include <cstdio>
#include <cstdlib>

namespace nq {

namespace {
Engine* g_engine = nullptr;  // the engine that owns the stand-in for dead handles
}

// A null `was` always replaces the registration; otherwise it changes only if `was` still holds
// it.
void register_handle_engine(Engine* e, Engine* was) {
    if (!was || g_engine == was) g_engine = e;
}

ObjectHandle::ObjectHandle(SceneObject* obj) {
    if (obj) {
        ptr_ = obj->weak_from_this();
        // An object no shared pointer owns leaves the handle empty.
        if (!ptr_.expired()) raw_ = obj;
    }
}

// raw_ is dereferenced last, once the object is known to exist.
bool ObjectHandle::alive() const { return raw_ && !ptr_.expired() && !raw_->destroyed(); }

SceneObject* ObjectHandle::get() const { return alive() ? raw_ : nullptr; }

SceneObject* ObjectHandle::operator->() const {
    if (auto* p = get()) return p;
    if (!g_engine) {
        std::fprintf(stderr, "handle: a dead handle was used with no engine alive\n");
        std::abort();
    }
    return &g_engine->missing_object();
}

}  // namespace nq
