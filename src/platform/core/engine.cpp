/*
 * Holds the scene objects, takes behaviours through their life steps and advances the clocks frame
 * by frame. Creation and set-up steps are queued, and flush_pending() runs them between other
 * hooks. A frame goes through input, physics and its contacts, scheduled work, frame steps, late
 * work, freeing, a requested scene load and rendering. Destruction has two stages:
 * mark_destroyed() takes an object out of use at once, and free_destroyed() runs its last hooks
 * and lets it go. Loops over raw pointers rely on that gap, so they test destroyed_ instead of
 * fearing a dangling pointer.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace nq {

// Makes `e` the engine whose stand-in dead handles point at, in place of `was` (nullptr: any).
void register_handle_engine(Engine* e, Engine* was);

Engine::Engine() : Engine(true) {}

Engine::Engine(Scratch) : Engine(false) {}

Engine::Engine(bool owns_dead_handles) : scheduler_({&game_time_, &real_time_, &frame_}, [this] { flush_pending(); }) {
    if (owns_dead_handles) register_handle_engine(this, nullptr);
    // Made directly, not through create(), so it is in no object list, name index or creation
    // queue.
    missing_ = std::make_shared<SceneObject>(*this, "(missing)", 0);
    missing_->shown_self_ = false;
    // The working lists have room for a busy frame from the start: the first contact or the
    // first destroyed object of a level allocates nothing.
    began_.reserve(64);
    destroy_stack_.reserve(64);
    dead_.reserve(64);
    contact_scratch_.reserve(16);
    shown_stack_.reserve(64);
    shown_order_.reserve(256);
    shown_scratch_.reserve(32);
    pending_setup_.reserve(64);
    setup_batch_.reserve(64);
    joined_line_.reserve(256);
}

Engine::~Engine() {
    scheduler_.clear();  // the routines and closures go while the objects they may name still exist
    register_handle_engine(nullptr, this);
}

// A reference cannot be empty, so asking before a store has been given ends the process. app()
// keeps the same rule.
PrefStore& Engine::prefs() {
    if (!prefs_) {
        std::fprintf(stderr, "engine: no preference store was given\n");
        std::abort();
    }
    return *prefs_;
}

AppServices& Engine::app() {
    if (!app_) {
        std::fprintf(stderr, "engine: no application services were given\n");
        std::abort();
    }
    return *app_;
}

void Engine::remove_system(EngineSystem* system) { std::erase(systems_, system); }

void Engine::set_trace(std::function<void(const std::string&)> out) {
    // The old sink goes first, or each log line would be traced once per call made here. An empty
    // function turns tracing off, and a sink id of 0 stands for none.
    if (trace_sink_) log_.remove_sink(trace_sink_);
    trace_sink_ = 0;
    trace_out_ = std::move(out);
    if (trace_out_) trace_sink_ = log_.add_sink([this](const std::string& line) { trace("log", line); });
}

void Engine::trace(const std::string& category, const std::string& text) {
    if (!trace_out_) return;
    char clock[32];
    // Stamped in game seconds: category "scene" with text "menu" at 3.5 gives "3.50 scene menu".
    std::snprintf(clock, sizeof clock, "%.2f", game_time_);
    trace_out_(std::string(clock) + " " + category + (text.empty() ? "" : " " + text));
}

SceneObject& Engine::missing_object() {
    // Static, so the warning comes once per process, however many engines or dead references there
    // are.
    static bool warned = false;
    if (!warned) {
        warned = true;
        log_warning("a scene reference points at an object that is gone");
    }
    return *missing_;
}

// ---- scenes ----

void Engine::register_scene(int index, std::string name, SceneBuilder build) {
    scenes_[index] = SceneEntry{std::move(name), std::move(build)};
}

std::optional<int> Engine::scene_index(const std::string& name) const {
    for (auto& [index, entry] : scenes_)
        if (entry.name == name) return index;
    return std::nullopt;
}

bool Engine::load_scene(int index) {
    if (!has_scene(index)) {
        log_warning("no scene with build index " + std::to_string(index));
        return false;
    }
    // The first request in a frame wins; a later one still returns true but changes nothing. The
    // load itself waits until frame() has run its hooks.
    if (!pending_load_) pending_load_ = index;
    return true;
}

bool Engine::load_scene(const std::string& name) {
    auto index = scene_index(name);
    if (!index) {
        log_warning("no scene named " + name);
        return false;
    }
    return load_scene(*index);
}

// Drops any waiting request and loads at once. This frees objects, so it must not be called from a
// behaviour's own step or while the engine walks its lists.
void Engine::load_scene_now(int index) {
    pending_load_.reset();
    do_scene_load(index);
}

void Engine::do_scene_load(int index) {
    auto it = scenes_.find(index);
    if (it == scenes_.end()) return;
    // Only roots are marked, since mark_destroyed() takes the children along. A kept root
    // therefore keeps its whole subtree, and a kept child does not outlive its root.
    for (auto& o : objects_)
        if (!o->parent_ && !o->keep_ && !o->destroyed_) mark_destroyed(*o);
    // Runs before the index and name change, so the old objects' last hooks still see the scene
    // they belonged to.
    free_destroyed();
    scheduler_.purge();
    scene_index_ = index;
    scene_name_ = it->second.name;
    trace("scene", scene_name_);
    // While this is set flush_pending() returns at once, so no creation step runs until the whole
    // scene stands and a behaviour can find objects built after its own.
    building_ = true;
    it->second.build(*this);
    building_ = false;
    flush_pending();
    each_system([&](EngineSystem& s) { s.on_scene_loaded(*this); });
}

// ---- objects ----

SceneObject& Engine::create(std::string name, SceneObject* parent) {
    auto obj = std::make_shared<SceneObject>(*this, std::move(name), next_id_++);
    SceneObject& ref = *obj;
    objects_.push_back(std::move(obj));
    by_name_.emplace(ref.name_, &ref);
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    }
    // The creation step is only queued, which leaves the caller time to attach components and set
    // fields. The queue holds a handle because the object may be gone before the flush.
    ref.awaiting_create_ = true;
    pending_create_.push_back(ObjectHandle(&ref));
    return ref;
}

SceneObject& Engine::instantiate(const SceneObject& templ, SceneObject* parent) {
    SceneObject& copy = create(templ.name_, parent);
    copy.tag_ = templ.tag_;
    // Set directly, without hooks: the copy has no components yet and is still waiting for its
    // creation step.
    copy.shown_self_ = templ.shown_self_;
    copy.local_pos_ = templ.local_pos_;
    copy.local_rot_ = templ.local_rot_;
    copy.local_scale_ = templ.local_scale_;
    copy.touch_transform();
    for (auto& c : templ.components_) {
        if (!c->clone_) {
            log_warning("a component of " + templ.name_ + " cannot be copied");
            continue;
        }
        // The clone function goes along, so a copy can itself serve as a template.
        copy.attach(c->clone_(*c), c->clone_);
    }
    for (auto* child : templ.children_)
        if (!child->destroyed_) instantiate(*child, &copy);
    return copy;
}

SceneObject* Engine::find(std::string_view name) const {
    SceneObject* best = nullptr;
    auto range = by_name_.equal_range(std::string(name));
    // Hidden objects are passed over, and destroyed ones have already left the index. The lowest
    // id wins, so among namesakes the oldest is found, whatever order the index keeps.
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->shown() && (!best || it->second->id_ < best->id_)) best = it->second;
    return best;
}

std::vector<SceneObject*> Engine::objects() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_)
        if (!o->destroyed_) out.push_back(o.get());
    return out;
}

void Engine::register_component(Component& c) {
    // Also moves on in mark_destroyed(): a changed number means that the set of living components
    // may have changed.
    ++component_generation_;
    if (!c.is_behaviour()) return;
    auto& b = static_cast<Behaviour&>(c);
    behaviours_.push_back(&b);
    steppers_.push_back(&b);
    // A component added to an object that has already been through its creation batch
    // gets its creation step at the next flush (or when its object is first shown).
    SceneObject& obj = c.object();
    if (!obj.awaiting_create_) {
        obj.awaiting_create_ = true;
        pending_create_.push_back(ObjectHandle(&obj));
    }
}

void Engine::object_shown_changed(SceneObject& obj, bool now_shown) {
    // Walk the subtree whose visibility changed with this object. The lists are the engine's own,
    // kept from call to call; a hook that shows or hides another object comes back here and uses
    // the part past where this call's began.
    const std::size_t order_base = shown_order_.size();
    const std::size_t stack_base = shown_stack_.size();
    shown_stack_.push_back(&obj);
    while (shown_stack_.size() > stack_base) {
        SceneObject* o = shown_stack_.back();
        shown_stack_.pop_back();
        shown_order_.push_back(o);
        // Pushed in reverse so that children come off the stack in their own order, each parent
        // before its children. A child hidden by itself is skipped with its subtree, as nothing
        // changes for them.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            if ((*it)->shown_self_) shown_stack_.push_back(*it);
    }
    const std::size_t order_end = shown_order_.size();
    for (std::size_t n = order_base; n < order_end; ++n) {
        SceneObject* o = shown_order_[n];
        // An earlier hook in this walk may have destroyed it; the memory stays until
        // free_destroyed().
        if (o->destroyed_) continue;
        const bool awaiting = o->awaiting_create_;
        // Listed first: hooks may add components.
        const std::size_t base = shown_scratch_.size();
        for (auto& c : o->components_)
            if (c->is_behaviour()) shown_scratch_.push_back(static_cast<Behaviour*>(c.get()));
        const std::size_t end = shown_scratch_.size();
        // Walked by index because a nested call may grow the list and move its storage. The resize
        // after the loop drops only this call's part.
        for (std::size_t i = base; i < end; ++i) {
            Behaviour* b = shown_scratch_[i];
            if (o->destroyed_) break;
            if (now_shown) {
                if (!b->created_) {
                    if (awaiting || building_) continue;  // the batch runs it
                    b->created_ = true;
                    b->on_create();
                }
                // activate() checks active() again, so if a hook has hidden the object meanwhile,
                // the remaining behaviours are not enabled.
                activate(*b);
            } else {
                deactivate(*b);
            }
        }
        shown_scratch_.resize(base);
    }
    shown_order_.resize(order_base);
}

void Engine::activate(Behaviour& b) {
    // Makes repeated calls harmless: on_enable runs only for a created, active behaviour whose
    // last on_enable has been matched by on_disable.
    if (!b.created_ || b.active_hooked_ || !b.active()) return;
    b.active_hooked_ = true;
    b.on_enable();
    // Asked again because on_enable may have disabled the behaviour. Set-up is then queued by a
    // later activation.
    if (!b.setup_done_ && !b.setup_queued_ && b.active()) {
        b.setup_queued_ = true;
        pending_setup_.push_back(&b);
    }
}

void Engine::deactivate(Behaviour& b) {
    if (!b.active_hooked_) return;
    // Cleared before the hook, so a nested call cannot run on_disable twice.
    b.active_hooked_ = false;
    b.on_disable();
}

void Engine::run_pending_creations() {
    // The size is read afresh each time, so objects created by a hook join the end of the queue
    // and are handled in this same pass.
    for (std::size_t i = 0; i < pending_create_.size(); ++i) {
        SceneObject* o = pending_create_[i].get();
        if (!o) continue;
        // Cleared before the hooks, so a component added from now on can queue the object again;
        // created_ keeps any behaviour from being created twice.
        o->awaiting_create_ = false;
        if (!o->shown()) continue;  // a hidden object gets its creation step when first shown
        for (std::size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (!c->is_behaviour()) continue;
            auto* b = static_cast<Behaviour*>(c);
            if (b->created_) continue;
            b->created_ = true;
            b->on_create();
            // The behaviours left over stay uncreated. If the object was only hidden,
            // object_shown_changed() creates them when it is shown again.
            if (o->destroyed_ || !o->shown()) break;
            activate(*b);
        }
    }
    pending_create_.clear();
}

void Engine::run_pending_setups() {
    // The batch goes into a list kept from call to call (a setup that sets up more comes back
    // here and uses the part past where this call's began).
    const std::size_t base = setup_batch_.size();
    setup_batch_.insert(setup_batch_.end(), pending_setup_.begin(), pending_setup_.end());
    // Emptied before any hook runs, so set-ups queued from here on form the next batch.
    pending_setup_.clear();
    const std::size_t end = setup_batch_.size();
    for (std::size_t i = base; i < end; ++i) {
        Behaviour* b = setup_batch_[i];
        // Dropped before the checks below; otherwise a behaviour that is inactive now could never
        // be queued again by activate().
        b->setup_queued_ = false;
        if (b->object().destroyed_ || b->setup_done_) continue;
        if (!b->active()) continue;  // queued again when it becomes active
        b->setup_done_ = true;
        b->on_setup();
    }
    setup_batch_.resize(base);
}

void Engine::flush_pending() {
    if (building_) return;
    // Creations go first, so the on_create steps of a batch are done before its first on_setup.
    // The limit stops an endless chain of set-ups that each create another object; what remains
    // waits for the next flush.
    for (int guard = 0; guard < 1000 && (!pending_create_.empty() || !pending_setup_.empty()); ++guard) {
        run_pending_creations();
        run_pending_setups();
    }
}

void Engine::mark_destroyed(SceneObject& obj) {
    if (obj.destroyed_ || &obj == missing_.get()) return;
    // Leaving the hierarchy's shown set: on_disable runs at once for active behaviours.
    const bool was_shown = obj.shown();
    std::vector<SceneObject*>& stack = destroy_stack_;  // kept: destroying allocates nothing
    const std::size_t base = stack.size();
    stack.push_back(&obj);
    while (stack.size() > base) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->destroyed_) continue;
        o->destroyed_ = true;
        ++component_generation_;
        auto range = by_name_.equal_range(o->name_);
        // Namesakes share the key, so the entry is matched by pointer; erasing by name would lose
        // the others too.
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == o) {
                by_name_.erase(it);
                break;
            }
        // Systems hear of it at once, while the object and its components are still in memory, so
        // they can drop what they keep about it.
        each_system([&](EngineSystem& s) { s.on_object_destroyed(*o); });
        for (auto* c : o->children_) stack.push_back(c);
    }
    (void)was_shown;
    any_destroyed_ = true;
    scheduler_.owners_may_have_gone();
}

void Engine::free_destroyed() {
    if (!any_destroyed_) return;
    // Cleared before the hooks, so that destroying something from one of them raises it again.
    any_destroyed_ = false;
    std::vector<std::shared_ptr<SceneObject>> dead;
    // Gathered before any hook runs, because hooks may create objects and so grow objects_.
    dead.swap(dead_);  // the kept list's room, given back below
    for (auto& o : objects_)
        if (o->destroyed_) dead.push_back(o);
    for (auto& o : dead)
        for (auto& c : o->components_)
            if (c->is_behaviour()) {
                auto* b = static_cast<Behaviour*>(c.get());
                if (b->active_hooked_) {
                    // Each hook answers an earlier one: on_disable only if on_enable is still
                    // open, on_destroy only if on_create ran.
                    b->active_hooked_ = false;
                    b->on_disable();
                }
                if (b->created_) b->on_destroy();
            }
    // Only a surviving parent needs its child list corrected.
    for (auto& o : dead)
        if (o->parent_ && !o->parent_->destroyed_) std::erase(o->parent_->children_, o.get());
    // These tests read the owner through each behaviour, so they must come before the objects are
    // let go; the local list still holds those gathered above.
    std::erase_if(behaviours_, [](Behaviour* b) { return b->object().destroyed_; });
    std::erase_if(steppers_, [](Behaviour* b) { return !b || b->object().destroyed_; });
    std::erase_if(pending_setup_, [](Behaviour* b) { return b->object().destroyed_; });
    std::erase_if(objects_, [](const std::shared_ptr<SceneObject>& o) { return o->destroyed_; });
    dead.clear();
    if (dead.capacity() > dead_.capacity()) dead.swap(dead_);
    // Anything created by the hooks above that died too is gone next frame.
}

void Engine::schedule_deferred(Behaviour& owner, std::string_view name, double seconds, double period,
                               InlineFunction<void()> fn, Clock clock) {
    scheduler_.schedule_deferred(owner, name, seconds, period, std::move(fn), clock);
}
void Engine::cancel_deferred(const Behaviour& owner, std::string_view name) { scheduler_.cancel_deferred(owner, name); }
void Engine::cancel_owner(const Behaviour& owner, bool deferred, bool routines) {
    scheduler_.cancel_owner(owner, deferred, routines);
}
bool Engine::deferred_pending(const Behaviour& owner, std::string_view name) const {
    return scheduler_.deferred_pending(owner, name);
}
void Engine::start_routine(Behaviour& owner, Routine routine) { scheduler_.start_routine(owner, std::move(routine)); }
void Engine::set_wait(ScheduledItem& item, Wait&& wait) { scheduler_.set_wait(item, std::move(wait)); }
std::vector<std::string> Engine::pending_calls() const { return scheduler_.pending_calls(); }
std::size_t Engine::scheduled_count() const { return scheduler_.scheduled_count(); }

// ---- the frame ----

void Engine::deliver(const Contact& c) {
    SceneObject* a = c.a.get();
    SceneObject* b = c.b.get();
    // An earlier contact of the same step may have destroyed or hidden either side.
    if (!a || !b || !a->shown() || !b->shown()) return;
    // The behaviours are listed first (a hook may add components); the list is the engine's
    // own, kept from contact to contact, each delivery using the part past where it began.
    auto send = [&](SceneObject& to, const ObjectHandle& other) {
        const std::size_t base = contact_scratch_.size();
        for (auto& comp : to.components_)
            if (comp->is_behaviour()) contact_scratch_.push_back(static_cast<Behaviour*>(comp.get()));
        const std::size_t end = contact_scratch_.size();
        for (std::size_t i = base; i < end; ++i) {
            Behaviour* beh = contact_scratch_[i];
            SceneObject* o = other.get();
            // Checked before each hook, because the one before may have hidden or destroyed either
            // object. The same check ends the second send at once when the first has removed its
            // receiver or the other object.
            if (!o || !o->shown() || to.destroyed_ || !to.shown()) break;
            if (!beh->created_ || !beh->active()) continue;
            if (c.trigger)
                beh->on_trigger_enter(*o);
            else
                beh->on_collision_enter(*o);
            // Objects made by a hook get their creation and set-up steps before the next hook can
            // meet them.
            flush_pending();
        }
        contact_scratch_.resize(base);
    };
    send(*a, c.b);
    send(*b, c.a);
}

void Engine::set_background(bool b) {
    if (b == background_) return;
    background_ = b;
    // Recorded on a real change only; the taps receive it with the next frame, and run() can
    // replay it.
    tapped_.app.push_back(b ? AppEvent::background : AppEvent::foreground);
}

void Engine::set_wall_clock(std::int64_t unix_ms) {
    wall_base_ms_ = unix_ms;
    wall_run_ = 0.0;
    tapped_.wall_ms = unix_ms;
}

std::int64_t Engine::wall_clock_ms() const {
    // A base of 1000000 ms with 2.5 s run since gives 1002500. The run time does not grow during
    // background frames, so the clock stands still there until it is set again.
    return wall_base_ms_ + static_cast<std::int64_t>(std::llround(wall_run_ * 1000.0));
}

void Engine::resume_app() {
    tapped_.app.push_back(AppEvent::resumed);
    // Copied first, because a hook may add behaviours and move the storage of behaviours_.
    // player_away() and quit() do the same.
    std::vector<Behaviour*> bs;
    for (auto* b : behaviours_)
        if (b && b->created_ && !b->object().destroyed_ && b->active()) bs.push_back(b);
    for (auto* b : bs) b->on_app_resume();
    flush_pending();
}

void Engine::player_away() {
    tapped_.app.push_back(AppEvent::away);
    std::vector<Behaviour*> bs;
    for (auto* b : behaviours_)
        if (b && b->created_ && !b->object().destroyed_ && b->active()) bs.push_back(b);
    for (auto* b : bs) b->on_app_away();
    flush_pending();
}

void Engine::run(const FrameInput& in) {
    // Events are applied in their recorded order through the same calls a live host makes, so taps
    // see them again. They come before frame(), which decides from the background state whether to
    // advance at all.
    for (AppEvent e : in.app) {
        if (e == AppEvent::background) set_background(true);
        if (e == AppEvent::foreground) set_background(false);
        if (e == AppEvent::resumed) resume_app();
        if (e == AppEvent::away) player_away();
    }
    if (in.wall_ms) set_wall_clock(*in.wall_ms);
    for (const PointerEvent& p : in.pointers) input_.push_pointer(p);
    for (const KeyEvent& k : in.keys) input_.push_key(k);
    input_.set_gamepad(in.gamepad);
    frame(in.dt);
}

void Engine::frame(float real_dt) {
    // Written as a negation so that NaN is caught along with negative times.
    if (!(real_dt >= 0.0f)) real_dt = 0.0f;
    if (!taps_.empty()) {
        tapped_.dt = real_dt;
        // Taken before any system reads or clears the input, and for background frames too, so a
        // tap sees every frame.
        tapped_.pointers.assign(input_.pointer_events().begin(), input_.pointer_events().end());
        tapped_.keys.assign(input_.key_events().begin(), input_.key_events().end());
        tapped_.gamepad = input_.gamepad();
        for (FrameTap* tap : taps_) tap->on_frame_input(*this, tapped_);
    }
    // Cleared even without taps, or the event list would grow and a tap added later would receive
    // old events.
    tapped_.app.clear();
    tapped_.wall_ms.reset();
    // Nothing advances in the background: no clocks, physics, scheduled work, hooks or rendering.
    // The input is still closed, so it does not pile up until the return.
    if (background_) {
        input_.end_frame();
        for (FrameTap* tap : taps_) tap->on_frame_end(*this);
        return;
    }
    ++frame_;
    real_delta_ = real_dt;
    // Physics, game time and frame steps follow the scaled delta, so a scale of 0 halts them while
    // real time runs on.
    delta_ = real_dt * time_scale_;
    game_time_ += delta_;
    real_time_ += real_dt;
    wall_run_ += real_dt;

    each_system([&](EngineSystem& s) { s.on_input(*this); });
    flush_pending();

    physics_accum_ += delta_;
    int steps = 0;
    // Fixed steps carry the remainder over: a delta worth 2.5 steps runs two, if the limit allows,
    // and leaves half a step. The small tolerance accepts a sum that rounding left just short,
    // which can take the remainder slightly below zero; it is reset after the loop.
    while (physics_accum_ + 1e-7f >= physics_step && steps < max_physics_steps) {
        physics_accum_ -= physics_step;
        ++steps;
        began_.clear();
        each_system([&](EngineSystem& s) { s.on_physics_step(*this, physics_step, began_); });
        for (const Contact& c : began_) deliver(c);
    }
    began_.clear();                                             // no handles kept past the step
    if (physics_accum_ >= physics_step) physics_accum_ = 0.0f;  // too far behind: drop the backlog
    if (physics_accum_ < 0.0f) physics_accum_ = 0.0f;

    scheduler_.run();

    // Behaviours whose class has no frame step of its own say so the first time they are called,
    // and leave the list walked here.
    const std::size_t n = steppers_.size();
    bool any_empty = false;
    for (std::size_t i = 0; i < n && i < steppers_.size(); ++i) {
        Behaviour* b = steppers_[i];
        if (!b || !b->setup_done_ || !b->active_hooked_ || b->object().destroyed_ || !b->active()) continue;
        b->on_frame(delta_);
        if (b->frame_step_empty_) {
            // Blanked instead of erased, so the positions still to be walked do not shift; the
            // gaps are closed after the loop.
            steppers_[i] = nullptr;
            any_empty = true;
        }
        flush_pending();
    }
    if (any_empty) std::erase(steppers_, nullptr);

    each_system([&](EngineSystem& s) { s.on_late_frame(*this); });
    flush_pending();
    // Placed after the frame's step hooks, since the loops above hold raw pointers to objects that
    // may have been destroyed meanwhile.
    free_destroyed();
    if (pending_load_) {
        const int index = *pending_load_;
        // Reset before the load, so a scene change requested while the new scene is being built or
        // set up is kept for the next frame.
        pending_load_.reset();
        do_scene_load(index);
    }
    scheduler_.end_frame();

    // Comes after freeing and loading, so a new scene is already created and set up when first
    // drawn, though its frame steps begin with the next frame.
    each_system([&](EngineSystem& s) { s.on_render(*this); });
    input_.end_frame();
    for (FrameTap* tap : taps_) tap->on_frame_end(*this);
}

void Engine::quit() {
    if (quit_done_) return;
    // Set before the hooks, so a behaviour that calls quit() from on_app_quit does not start a
    // second round.
    quit_done_ = true;
    quit_requested_ = true;
    std::vector<Behaviour*> bs;
    for (auto* b : behaviours_)
        if (b && b->created_ && !b->object().destroyed_) bs.push_back(b);
    for (auto* b : bs) b->on_app_quit();
}

}  // namespace nq
