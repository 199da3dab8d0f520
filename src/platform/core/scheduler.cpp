#include "platform/core/scheduler.h"

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace nq {

namespace {
constexpr double due_epsilon = 1e-9;  // the summed frame times of a fixed step drift by ~1e-15

// Counts a call or routine as running for as long as it is in scope.
struct RunGuard {
    explicit RunGuard(int& depth) : depth_(depth) { ++depth_; }
    ~RunGuard() { --depth_; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
    int& depth_;
};
}  // namespace

Scheduler::Scheduler(Clocks clocks, std::function<void()> after_each)
    : clocks_(clocks), after_each_(std::move(after_each)) {}

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
    for (ScheduledItem* item : items_)
        if (item->coro) {
            item->coro.destroy();
            item->coro = {};
        }
    items_.clear();
    free_items_.clear();
    game_heap_.clear();
    real_heap_.clear();
    frame_waits_.clear();
    pool_.clear();
}

void Scheduler::end_frame() {
    if (items_dirty_ && (items_.size() > purge_backlog || *clocks_.frame % purge_period == 0)) purge();
}

double Scheduler::base_time(Clock c) const {
    if (running_ && running_timed_ && running_->clock == c) return running_->due;
    return now(c);
}

void Scheduler::push_item(ScheduledItem* item) {
    if (item->wait == Wait::Kind::time)
        (item->clock == Clock::game ? game_heap_ : real_heap_).push(item);
    else
        frame_waits_.push_back(item);
}

ScheduledItem& Scheduler::new_item(ScheduledItem::Type type, Behaviour& owner) {
    ScheduledItem* item = nullptr;
    if (!free_items_.empty()) {
        item = free_items_.back();
        free_items_.pop_back();
    } else {
        pool_.push_back(std::make_unique<ScheduledItem>());
        item = pool_.back().get();
        free_items_.reserve(pool_.size());  // freeing never allocates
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
    item->frame_queued = *clocks_.frame;
    item->dead = false;
    return *item;
}

void Scheduler::schedule_deferred(Behaviour& owner, std::string_view name, double seconds, double period,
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
        item.wait = Wait::Kind::frame;  // a call with no delay runs on the next frame
    }
    push_item(&item);
}

void Scheduler::cancel_deferred(const Behaviour& owner, std::string_view name) {
    for (ScheduledItem* item : items_)
        if (item->owner == &owner && item->type == ScheduledItem::Type::deferred && item->name == name) {
            item->dead = true;
            items_dirty_ = true;
        }
}

void Scheduler::cancel_owner(const Behaviour& owner, bool deferred, bool routines) {
    for (ScheduledItem* item : items_) {
        if (item->owner != &owner) continue;
        const bool is_deferred = item->type == ScheduledItem::Type::deferred;
        if ((is_deferred && deferred) || (!is_deferred && routines)) {
            item->dead = true;
            items_dirty_ = true;
        }
    }
}

bool Scheduler::deferred_pending(const Behaviour& owner, std::string_view name) const {
    for (const ScheduledItem* item : items_)
        if (!item->dead && item->owner == &owner && item->type == ScheduledItem::Type::deferred && item->name == name &&
            item->owner_object.alive())
            return true;
    return false;
}

void Scheduler::start_routine(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    ScheduledItem* raw = &new_item(ScheduledItem::Type::routine, owner);
    raw->coro = h;
    h.promise().item = raw;
    // Run to the first wait now; waits made here count from the caller's own time.
    ScheduledItem* prev = running_;
    const bool prev_timed = running_timed_;
    ScheduledItem ctx;  // carries the caller's clock context into the routine's first wait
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

void Scheduler::set_wait(ScheduledItem& item, Wait&& wait) {
    item.condition = nullptr;
    item.frame_queued = *clocks_.frame;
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

void Scheduler::run_item(ScheduledItem& item) {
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
        // Items are not freed while one runs (purge waits), so the call may cancel itself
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
    after_each_();
}

void Scheduler::run() {
    // Timed work on both clocks, in the order it fell due. New work that falls due within this
    // frame (a chained wait) runs in this frame too; work with no delay waits for the next frame.
    for (;;) {
        auto top = [](DueHeap& heap, double t) -> ScheduledItem* {
            while (!heap.empty() && heap.top()->dead) heap.pop();
            if (heap.empty() || heap.top()->due > t + due_epsilon) return nullptr;
            return heap.top();
        };
        ScheduledItem* g = top(game_heap_, *clocks_.game);
        ScheduledItem* r = top(real_heap_, *clocks_.real);
        if (!g && !r) break;
        const bool take_game = g && (!r || (*clocks_.game - g->due) >= (*clocks_.real - r->due));
        ScheduledItem* item = take_game ? g : r;
        (take_game ? game_heap_ : real_heap_).pop();
        if (item->wait != Wait::Kind::time) continue;  // stale entry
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
        if (item->wait == Wait::Kind::time) continue;  // re-queued as timed meanwhile
        if (item->frame_queued >= *clocks_.frame)
            keep.push_back(item);
        else
            ready.push_back(item);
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

void Scheduler::purge() {
    if (!items_dirty_ || run_depth_ > 0) return;  // never under a running call or routine: the frame's end purges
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

std::vector<std::string> Scheduler::pending_calls() const {
    std::vector<std::string> out;
    for (const ScheduledItem* item : items_)
        if (!item->dead && item->type == ScheduledItem::Type::deferred && item->owner_object.alive())
            out.push_back(item->name);
    return out;
}

void Scheduler::each_pending_call(const std::function<void(const std::string&)>& visit) const {
    for (const ScheduledItem* item : items_)
        if (!item->dead && item->type == ScheduledItem::Type::deferred && item->owner_object.alive()) visit(item->name);
}

std::size_t Scheduler::scheduled_count() const {
    std::size_t n = 0;
    for (const ScheduledItem* item : items_)
        if (!item->dead && item->owner_object.alive()) ++n;
    return n;
}

}  // namespace nq
