/*
 * Reaches the engine through the owning object, and announces an enabled change only after the
 * flag holds its new value.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace nq {

Engine& Component::engine() const { return owner_->engine(); }

void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    on_enabled_changed();
}

// A component without an owner counts as inactive, whereas engine() requires one.
bool Component::active() const { return enabled_ && owner_ && owner_->shown(); }

}  // namespace nq
