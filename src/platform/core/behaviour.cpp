/*
 * Hands a behaviour's deferred calls, routines and enable changes to the engine, naming the
 * behaviour as their owner.
 */
#include "platform/core/behaviour.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace nq {

// Engine::frame reads the flag right after the call and drops the behaviour from its stepping
// list, so an override that calls this base version is dropped too.
void Behaviour::on_frame(float /*dt*/) { frame_step_empty_ = true; }

void Behaviour::defer(std::string_view name, double seconds, InlineFunction<void()> fn, Clock clock) {
    engine().schedule_deferred(*this, name, seconds, 0.0, std::move(fn), clock);
}

void Behaviour::cancel(std::string_view name) { engine().cancel_deferred(*this, name); }
bool Behaviour::is_pending(std::string_view name) const { return engine().deferred_pending(*this, name); }
void Behaviour::start(Routine routine) { engine().start_routine(*this, std::move(routine)); }
ObjectHandle Behaviour::handle() const { return ObjectHandle(&object()); }

void Behaviour::on_enabled_changed() {
    if (enabled())
        engine().activate(*this);
    else
        engine().deactivate(*this);
}

}  // namespace nq
