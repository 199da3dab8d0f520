#pragma once
// A behaviour is game code on a scene object. The engine calls its steps:
//   on_create  - creation step: when its object is first shown (or created shown)
//   on_setup   - set-up step: once, after the creation steps of its batch, before its first frame step
//   on_frame   - frame step: once a frame while its object is shown and it is enabled
//   on_enable / on_disable - each time it becomes active / inactive (after on_create)
//   on_trigger_enter / on_collision_enter - contacts that began in the last physics step
//   on_app_quit - the application is ending in an orderly way
//   on_app_away - the player left the game (another window took the focus, the gamepad went)
//   on_app_resume - the game comes back where it was when its process was ended (a level resumed)
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

#include <string_view>

namespace nq {

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o) {}  // a copy starts its own life: no steps run yet

    bool is_behaviour() const override { return true; }

    virtual void on_create() {}
    virtual void on_setup() {}
    virtual void on_frame(float dt);  // the default does nothing, and the engine stops calling it
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_trigger_enter(SceneObject& /*other*/) {}
    virtual void on_collision_enter(SceneObject& /*other*/) {}
    virtual void on_app_quit() {}
    virtual void on_app_resume() {}
    virtual void on_app_away() {}
    virtual void on_destroy() {}

    bool created() const { return created_; }
    bool set_up() const { return setup_done_; }

    // Deferred calls of this behaviour's own operations, by name. Seconds on the named clock.
    // Steady play schedules without allocating: the engine keeps its freed items, and the call is
    // kept in an InlineFunction's own room.
    void defer(std::string_view name, double seconds, InlineFunction<void()> fn, Clock clock = Clock::game);
    template <class T>
    void defer(std::string_view name, double seconds, void (T::*op)(), Clock clock = Clock::game) {
        T* self = static_cast<T*>(this);
        defer(
            name, seconds, [self, op] { (self->*op)(); }, clock);
    }
    void cancel(std::string_view name);
    bool is_pending(std::string_view name) const;

    // Starts a routine now: it runs up to its first wait before this call returns.
    void start(Routine routine);

    ObjectHandle handle() const;

protected:
    void on_enabled_changed() override;

private:
    friend class Engine;
    friend class SceneObject;
    bool created_ = false;
    bool setup_done_ = false;
    bool setup_queued_ = false;
    bool frame_step_empty_ = false;  // this class keeps the default, empty frame step
    bool active_hooked_ = false;     // on_enable has run and on_disable has not since
};

}  // namespace nq
