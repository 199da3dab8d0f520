#include "platform/core/engine.h"

#include "platform/headless/headless_app_services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace nq {

void register_handle_engine(Engine* e);

namespace {
constexpr double due_epsilon = 1e-9;   // the summed frame times of a fixed step drift by ~1e-15

// Counts a call or routine as running for as long as it is in scope.
struct RunGuard {
    explicit RunGuard(int& depth) : depth_(depth) { ++depth_; }
    ~RunGuard() { --depth_; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
    int& depth_;
};
}

Engine::Engine() {
    register_handle_engine(this);
    missing_ = std::make_shared<SceneObject>(*this, "(missing)", 0);
    missing_->shown_self_ = false;
    // The working lists have room for a busy frame from the start: the first contact or the
    // first destroyed object of a level allocates nothing.
    began_.reserve(64);
    destroy_stack_.reserve(64);
    dead_.reserve(64);
    contact_scratch_.reserve(16);
    joined_line_.reserve(256);
}

Engine::~Engine() {
    for (ScheduledItem* item : items_)
        if (item->coro) item->coro.destroy();
    items_.clear();
    free_items_.clear();
    pool_.clear();   // the closures go while the objects they may name still exist
}

PrefStore& Engine::prefs() {
    if (!prefs_) {
        std::fprintf(stderr, "engine: no preference store was given\n");
        std::abort();
    }
    return *prefs_;
}

AppServices& Engine::app() {
    static HeadlessAppServices fallback;
    return app_ ? *app_ : fallback;
}

void Engine::remove_system(EngineSystem* system) { std::erase(systems_, system); }

void Engine::set_trace(std::function<void(const std::string&)> out) {
    if (trace_sink_) log_.remove_sink(trace_sink_);
    trace_sink_ = 0;
    trace_out_ = std::move(out);
    if (trace_out_) trace_sink_ = log_.add_sink([this](const std::string& line) { trace("log", line); });
}

void Engine::trace(const std::string& category, const std::string& text) {
    if (!trace_out_) return;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%.2f", game_time_);
    trace_out_(std::string(clock) + " " + category + " " + text);
}

SceneObject& Engine::missing_object() {
    static bool warned = false;
    if (!warned) {
        warned = true;
        log_line("a scene reference points at an object that is gone");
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
        log_line("no scene with build index " + std::to_string(index));
        return false;
    }
    if (!pending_load_) pending_load_ = index;
    return true;
}

bool Engine::load_scene(const std::string& name) {
    auto index = scene_index(name);
    if (!index) {
        log_line("no scene named " + name);
        return false;
    }
    return load_scene(*index);
}

void Engine::load_scene_now(int index) {
    pending_load_.reset();
    do_scene_load(index);
}

void Engine::do_scene_load(int index) {
    auto it = scenes_.find(index);
    if (it == scenes_.end()) return;
    for (auto& o : objects_)
        if (!o->parent_ && !o->keep_ && !o->destroyed_) mark_destroyed(*o);
    free_destroyed();
    purge_items();
    scene_index_ = index;
    scene_name_ = it->second.name;
    trace("scene", scene_name_);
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
    ref.awaiting_create_ = true;
    pending_create_.push_back(ObjectHandle(&ref));
    return ref;
}

SceneObject& Engine::instantiate(const SceneObject& templ, SceneObject* parent) {
    SceneObject& copy = create(templ.name_, parent);
    copy.tag_ = templ.tag_;
    copy.shown_self_ = templ.shown_self_;
    copy.local_pos_ = templ.local_pos_;
    copy.local_rot_ = templ.local_rot_;
    copy.local_scale_ = templ.local_scale_;
    copy.touch_transform();
    for (auto& c : templ.components_) {
        if (!c->clone_) {
            log_line("a component of " + templ.name_ + " cannot be copied");
            continue;
        }
        copy.attach(c->clone_(*c), c->clone_);
    }
    for (auto* child : templ.children_)
        if (!child->destroyed_) instantiate(*child, &copy);
    return copy;
}

SceneObject* Engine::find(std::string_view name) const {
    SceneObject* best = nullptr;
    auto range = by_name_.equal_range(std::string(name));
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
    // Walk the subtree whose visibility changed with this object.
    std::vector<SceneObject*> stack{&obj};
    std::vector<SceneObject*> order;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            if ((*it)->shown_self_) stack.push_back(*it);
    }
    for (SceneObject* o : order) {
        if (o->destroyed_) continue;
        const bool awaiting = o->awaiting_create_;
        // Copy: hooks may add components.
        std::vector<Behaviour*> bs;
        for (auto& c : o->components_)
            if (c->is_behaviour()) bs.push_back(static_cast<Behaviour*>(c.get()));
        for (Behaviour* b : bs) {
            if (o->destroyed_) break;
            if (now_shown) {
                if (!b->created_) {
                    if (awaiting || building_) continue;   // the batch runs it
                    b->created_ = true;
                    b->on_create();
                }
                activate(*b);
            } else {
                deactivate(*b);
            }
        }
    }
}

void Engine::activate(Behaviour& b) {
    if (!b.created_ || b.active_hooked_ || !b.active()) return;
    b.active_hooked_ = true;
    b.on_enable();
    if (!b.setup_done_ && !b.setup_queued_ && b.active()) {
        b.setup_queued_ = true;
        pending_setup_.push_back(&b);
    }
}

void Engine::deactivate(Behaviour& b) {
    if (!b.active_hooked_) return;
    b.active_hooked_ = false;
    b.on_disable();
}

void Engine::run_pending_creations() {
    for (std::size_t i = 0; i < pending_create_.size(); ++i) {
        SceneObject* o = pending_create_[i].get();
        if (!o) continue;
        o->awaiting_create_ = false;
        if (!o->shown()) continue;   // a hidden object gets its creation step when first shown
        for (std::size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (!c->is_behaviour()) continue;
            auto* b = static_cast<Behaviour*>(c);
            if (b->created_) continue;
            b->created_ = true;
            b->on_create();
            if (o->destroyed_ || !o->shown()) break;
            activate(*b);
        }
    }
    pending_create_.clear();
}

void Engine::run_pending_setups() {
    auto batch = std::move(pending_setup_);
    pending_setup_.clear();
    for (Behaviour* b : batch) {
        b->setup_queued_ = false;
        if (b->object().destroyed_ || b->setup_done_) continue;
        if (!b->active()) continue;   // queued again when it becomes active
        b->setup_done_ = true;
        b->on_setup();
    }
}

void Engine::flush_pending() {
    if (building_) return;
    for (int guard = 0; guard < 1000 && (!pending_create_.empty() || !pending_setup_.empty()); ++guard) {
        run_pending_creations();
        run_pending_setups();
    }
}

void Engine::mark_destroyed(SceneObject& obj) {
    if (obj.destroyed_ || &obj == missing_.get()) return;
    // Leaving the hierarchy's shown set: on_disable runs at once for active behaviours.
    const bool was_shown = obj.shown();
    std::vector<SceneObject*>& stack = destroy_stack_;   // kept: destroying allocates nothing
    const std::size_t base = stack.size();
    stack.push_back(&obj);
    while (stack.size() > base) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->destroyed_) continue;
        o->destroyed_ = true;
        ++component_generation_;
        auto range = by_name_.equal_range(o->name_);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == o) {
                by_name_.erase(it);
                break;
            }
        each_system([&](EngineSystem& s) { s.on_object_destroyed(*o); });
        for (auto* c : o->children_) stack.push_back(c);
    }
    (void)was_shown;
    any_destroyed_ = true;
    items_dirty_ = true;
}

void Engine::free_destroyed() {
    if (!any_destroyed_) return;
    any_destroyed_ = false;
    std::vector<std::shared_ptr<SceneObject>> dead;
    dead.swap(dead_);   // the kept list's room, given back below
    for (auto& o : objects_)
        if (o->destroyed_) dead.push_back(o);
    for (auto& o : dead)
        for (auto& c : o->components_)
            if (c->is_behaviour()) {
                auto* b = static_cast<Behaviour*>(c.get());
                if (b->active_hooked_) {
                    b->active_hooked_ = false;
                    b->on_disable();
                }
                if (b->created_) b->on_destroy();
            }
    for (auto& o : dead)
        if (o->parent_ && !o->parent_->destroyed_) std::erase(o->parent_->children_, o.get());
    std::erase_if(behaviours_, [](Behaviour* b) { return b->object().destroyed_; });
    std::erase_if(steppers_, [](Behaviour* b) { return !b || b->object().destroyed_; });
    std::erase_if(pending_setup_, [](Behaviour* b) { return b->object().destroyed_; });
    std::erase_if(objects_, [](const std::shared_ptr<SceneObject>& o) { return o->destroyed_; });
    dead.clear();
    if (dead.capacity() > dead_.capacity()) dead.swap(dead_);
    // Anything created by the hooks above that died too is gone next frame.
}

// ---- scheduler ----

double Engine::base_time(Clock c) const {
    if (running_ && running_timed_ && running_->clock == c) return running_->due;
    return now(c);
}

void Engine::push_item(ScheduledItem* item) {
    if (item->wait == Wait::Kind::time)
        (item->clock == Clock::game ? game_heap_ : real_heap_).push(item);
    else
        frame_waits_.push_back(item);
}

ScheduledItem& Engine::new_item(ScheduledItem::Type type, Behaviour& owner) {
    ScheduledItem* item = nullptr;
    if (!free_items_.empty()) {
        item = free_items_.back();
        free_items_.pop_back();
    } else {
        pool_.push_back(std::make_unique<ScheduledItem>());
        item = pool_.back().get();
        free_items_.reserve(pool_.size());   // freeing never allocates
    }
    items_.push_back(item);
    // A freed item was emptied when it was purged; its name keeps its room.
    item->type = type;
    item->owner = &owner;
    item->owner_object = ObjectHandle(&owner.object());
    item->clock = Clock::game;
    item->wait = Wait::Kind::time;
    item->due = 0.0;
    item->period = 0.0;
    item->seq = next_seq_++;
    item->frame_queued = frame_;
    item->dead = false;
    return *item;
}

void Engine::schedule_deferred(Behaviour& owner, std::string_view name, double seconds, double period,
                               InlineFunction<void()> fn, Clock clock) {
    ScheduledItem& item = new_item(ScheduledItem::Type::deferred, owner);
    item.name.assign(name.data(), name.size());
    item.clock = clock;
    item.period = period;
    item.fn = std::move(fn);
    if (seconds > 0.0) {
        item.wait = Wait::Kind::time;
        item.due = base_time(clock) + seconds;
    } else {
        item.wait = Wait::Kind::frame;   // a call with no delay runs on the next frame
    }
    push_item(&item);
}

void Engine::cancel_deferred(const Behaviour& owner, std::string_view name) {
    for (ScheduledItem* item : items_)
        if (item->owner == &owner && item->type == ScheduledItem::Type::deferred && item->name == name) {
            item->dead = true;
            items_dirty_ = true;
        }
}

void Engine::cancel_owner(const Behaviour& owner, bool deferred, bool routines) {
    for (ScheduledItem* item : items_) {
        if (item->owner != &owner) continue;
        const bool is_deferred = item->type == ScheduledItem::Type::deferred;
        if ((is_deferred && deferred) || (!is_deferred && routines)) {
            item->dead = true;
            items_dirty_ = true;
        }
    }
}

bool Engine::deferred_pending(const Behaviour& owner, std::string_view name) const {
    for (const ScheduledItem* item : items_)
        if (!item->dead && item->owner == &owner && item->type == ScheduledItem::Type::deferred &&
            item->name == name && item->owner_object.alive())
            return true;
    return false;
}

void Engine::start_routine(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    ScheduledItem* raw = &new_item(ScheduledItem::Type::routine, owner);
    raw->coro = h;
    h.promise().item = raw;
    // Run to the first wait now; waits made here count from the caller's own time.
    ScheduledItem* prev = running_;
    const bool prev_timed = running_timed_;
    ScheduledItem ctx;   // carries the caller's clock context into the routine's first wait
    if (running_ && running_timed_) {
        ctx.clock = running_->clock;
        ctx.due = running_->due;
    }
    running_ = (prev && prev_timed) ? &ctx : nullptr;
    running_timed_ = prev && prev_timed;
    raw->wait = Wait::Kind::frame;
    {
        const RunGuard guard(run_depth_);
        h.resume();
    }
    running_ = prev;
    running_timed_ = prev_timed;
    if (h.done()) raw->dead = true;
    items_dirty_ = true;
}

void Engine::set_wait(ScheduledItem& item, Wait&& wait) {
    item.condition = nullptr;
    item.frame_queued = frame_;
    if (wait.kind == Wait::Kind::time && wait.seconds > 0.0) {
        const double base = base_time(wait.clock);
        item.wait = Wait::Kind::time;
        item.clock = wait.clock;
        item.due = base + wait.seconds;
    } else if (wait.kind == Wait::Kind::until) {
        item.wait = Wait::Kind::until;
        item.condition = std::move(wait.condition);
    } else {
        item.wait = Wait::Kind::frame;
    }
    push_item(&item);
}

void Engine::run_item(ScheduledItem& item) {
    if (item.dead) return;
    if (!item.owner_object.alive()) {
        item.dead = true;
        items_dirty_ = true;
        return;
    }
    ScheduledItem* prev = running_;
    const bool prev_timed = running_timed_;
    running_ = &item;
    running_timed_ = item.wait == Wait::Kind::time;
    const RunGuard guard(run_depth_);
    if (item.type == ScheduledItem::Type::deferred) {
        // Items are not freed while one runs (purge_items waits), so the call may cancel itself
        // or load a scene and its item is still there to read afterwards.
        const bool repeating = item.period > 0.0;
        if (!repeating) item.dead = true;
        item.fn();
        if (repeating && !item.dead) {
            item.due = (item.wait == Wait::Kind::time ? item.due : now(item.clock)) + item.period;
            item.wait = Wait::Kind::time;
            push_item(&item);
        }
    } else {
        item.coro.resume();
        if (item.coro.done()) item.dead = true;
    }
    running_ = prev;
    running_timed_ = prev_timed;
    items_dirty_ = true;
    flush_pending();
}

void Engine::run_scheduler() {
    // Timed work on both clocks, in the order it fell due. New work that falls due within this
    // frame (a chained wait) runs in this frame too; work with no delay waits for the next frame.
    for (;;) {
        auto top = [](DueHeap& heap, double t) -> ScheduledItem* {
            while (!heap.empty() && heap.top()->dead) heap.pop();
            if (heap.empty() || heap.top()->due > t + due_epsilon) return nullptr;
            return heap.top();
        };
        ScheduledItem* g = top(game_heap_, game_time_);
        ScheduledItem* r = top(real_heap_, real_time_);
        if (!g && !r) break;
        const bool take_game = g && (!r || (game_time_ - g->due) >= (real_time_ - r->due));
        ScheduledItem* item = take_game ? g : r;
        (take_game ? game_heap_ : real_heap_).pop();
        if (item->wait != Wait::Kind::time) continue;   // stale entry
        run_item(*item);
    }
    // Frame waits and conditions queued before this frame. The two lists are members only for
    // their capacity: nothing run from here runs the scheduler again.
    std::vector<ScheduledItem*>& ready = frame_ready_;
    std::vector<ScheduledItem*>& keep = frame_keep_;
    ready.clear();
    keep.clear();
    for (ScheduledItem* item : frame_waits_) {
        if (item->dead) continue;
        if (item->wait == Wait::Kind::time) continue;   // re-queued as timed meanwhile
        if (item->frame_queued >= frame_) keep.push_back(item);
        else ready.push_back(item);
    }
    std::swap(frame_waits_, keep);
    for (ScheduledItem* item : ready) {
        if (item->dead) continue;
        if (item->wait == Wait::Kind::until) {
            bool ok = false;
            if (item->owner_object.alive()) ok = item->condition && item->condition();
            if (!ok && !item->dead && item->owner_object.alive()) {
                frame_waits_.push_back(item);
                continue;
            }
        }
        run_item(*item);
    }
}

void Engine::purge_items() {
    if (!items_dirty_ || run_depth_ > 0) return;   // never under a running call or routine: the frame's end purges
    items_dirty_ = false;
    bool any = false;
    for (ScheduledItem* item : items_)
        if (!item->dead && !item->owner_object.alive()) item->dead = true;
    for (ScheduledItem* item : items_) any = any || item->dead;
    if (!any) return;
    // Empty the dead items while they are still listed: a routine's or a closure's destructor
    // may schedule new work, which takes only items emptied before (and is listed after these).
    for (std::size_t i = 0; i < items_.size(); ++i) {
        ScheduledItem* item = items_[i];
        if (!item->dead) continue;
        if (item->coro) {
            item->coro.destroy();
            item->coro = {};
        }
        item->fn = nullptr;
        item->condition = nullptr;
        item->owner = nullptr;
        item->owner_object = ObjectHandle();
        item->name.clear();
    }
    // Only emptied items are freed (owner cleared); one cancelled by a destructor above, after the
    // loop passed it, waits for the next purge.
    std::size_t kept = 0;
    for (ScheduledItem* item : items_) {
        if (item->dead && !item->owner)
            free_items_.push_back(item);
        else
            items_[kept++] = item;
    }
    items_.resize(kept);
    for (ScheduledItem* item : items_) items_dirty_ = items_dirty_ || item->dead;
    game_heap_.clear();
    real_heap_.clear();
    frame_waits_.clear();
    for (ScheduledItem* item : items_) {
        if (item->wait == Wait::Kind::time)
            (item->clock == Clock::game ? game_heap_ : real_heap_).push(item);
        else
            frame_waits_.push_back(item);
    }
}

std::vector<std::string> Engine::pending_calls() const {
    std::vector<std::string> out;
    for (const ScheduledItem* item : items_)
        if (!item->dead && item->type == ScheduledItem::Type::deferred && item->owner_object.alive())
            out.push_back(item->name);
    return out;
}

std::size_t Engine::scheduled_count() const {
    std::size_t n = 0;
    for (const ScheduledItem* item : items_)
        if (!item->dead && item->owner_object.alive()) ++n;
    return n;
}

// ---- the frame ----

void Engine::deliver(const Contact& c) {
    SceneObject* a = c.a.get();
    SceneObject* b = c.b.get();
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
            if (!o || !o->shown() || to.destroyed_ || !to.shown()) break;
            if (!beh->created_ || !beh->active()) continue;
            if (c.trigger) beh->on_trigger_enter(*o);
            else beh->on_collision_enter(*o);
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
    tapped_.app.push_back(b ? AppEvent::background : AppEvent::foreground);
}

void Engine::set_wall_clock(std::int64_t unix_ms) {
    wall_base_ms_ = unix_ms;
    wall_run_ = 0.0;
    tapped_.wall_ms = unix_ms;
}

std::int64_t Engine::wall_clock_ms() const {
    return wall_base_ms_ + static_cast<std::int64_t>(std::llround(wall_run_ * 1000.0));
}

void Engine::run(const FrameInput& in) {
    for (AppEvent e : in.app) {
        if (e == AppEvent::background) set_background(true);
        if (e == AppEvent::foreground) set_background(false);
    }
    if (in.wall_ms) set_wall_clock(*in.wall_ms);
    for (const PointerEvent& p : in.pointers) input_.push_pointer(p);
    for (const KeyEvent& k : in.keys) input_.push_key(k);
    input_.set_gamepad(in.gamepad);
    frame(in.dt);
}

void Engine::frame(float real_dt) {
    if (!(real_dt >= 0.0f)) real_dt = 0.0f;
    if (tap_) {
        tapped_.dt = real_dt;
        tapped_.pointers.assign(input_.pointer_events().begin(), input_.pointer_events().end());
        tapped_.keys.assign(input_.key_events().begin(), input_.key_events().end());
        tapped_.gamepad = input_.gamepad();
        tap_->on_frame_input(*this, tapped_);
    }
    tapped_.app.clear();
    tapped_.wall_ms.reset();
    if (background_) {
        input_.end_frame();
        if (tap_) tap_->on_frame_end(*this);
        return;
    }
    ++frame_;
    real_delta_ = real_dt;
    delta_ = real_dt * time_scale_;
    game_time_ += delta_;
    real_time_ += real_dt;
    wall_run_ += real_dt;

    each_system([&](EngineSystem& s) { s.on_input(*this); });
    flush_pending();

    physics_accum_ += delta_;
    int steps = 0;
    while (physics_accum_ + 1e-7f >= physics_step && steps < max_physics_steps) {
        physics_accum_ -= physics_step;
        ++steps;
        began_.clear();
        each_system([&](EngineSystem& s) { s.on_physics_step(*this, physics_step, began_); });
        for (const Contact& c : began_) deliver(c);
    }
    began_.clear();   // no handles kept past the step
    if (physics_accum_ >= physics_step) physics_accum_ = 0.0f;   // too far behind: drop the backlog
    if (physics_accum_ < 0.0f) physics_accum_ = 0.0f;

    run_scheduler();

    // Behaviours whose class has no frame step of its own say so the first time they are called,
    // and leave the list walked here.
    const std::size_t n = steppers_.size();
    bool any_empty = false;
    for (std::size_t i = 0; i < n && i < steppers_.size(); ++i) {
        Behaviour* b = steppers_[i];
        if (!b || !b->setup_done_ || !b->active_hooked_ || b->object().destroyed_ || !b->active()) continue;
        b->on_frame(delta_);
        if (b->frame_step_empty_) {
            steppers_[i] = nullptr;
            any_empty = true;
        }
        flush_pending();
    }
    if (any_empty) std::erase(steppers_, nullptr);

    each_system([&](EngineSystem& s) { s.on_late_frame(*this); });
    flush_pending();
    free_destroyed();
    if (pending_load_) {
        const int index = *pending_load_;
        pending_load_.reset();
        do_scene_load(index);
    }
    if (items_dirty_ && (items_.size() > 64 || frame_ % 64 == 0)) purge_items();

    each_system([&](EngineSystem& s) { s.on_render(*this); });
    input_.end_frame();
    if (tap_) tap_->on_frame_end(*this);
}

void Engine::quit() {
    if (quit_done_) return;
    quit_done_ = true;
    quit_requested_ = true;
    std::vector<Behaviour*> bs;
    for (auto* b : behaviours_)
        if (b && b->created_ && !b->object().destroyed_) bs.push_back(b);
    for (auto* b : bs) b->on_app_quit();
}

}  // namespace nq
