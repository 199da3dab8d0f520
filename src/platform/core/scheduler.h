#pragma once
// Deferred calls and routine steps of behaviours, on the game clock or the real clock: step 3 of
// the frame. Work runs in the order it fell due; a wait that falls due within the frame it was
// made in (a chained wait) runs in that frame, counted from the time the waiter was due, so
// chains do not drift with the frame length. Work with no delay runs on the next frame.
#include "platform/core/handle.h"
#include "platform/core/inline_function.h"
#include "platform/core/routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

namespace nq {

class Behaviour;

struct ScheduledItem {
    enum class Type {
        deferred,
        routine
    } type = Type::deferred;
    Behaviour* owner = nullptr;
    ObjectHandle owner_object;
    std::string name;  // the operation's name (deferred calls)
    Clock clock = Clock::game;
    Wait::Kind wait = Wait::Kind::time;
    double due = 0.0;                // on `clock`
    double period = 0.0;             // > 0: repeating deferred call
    std::uint64_t seq = 0;           // tie-break: scheduling order
    std::uint64_t frame_queued = 0;  // frame waits run from the frame after this one
    bool dead = false;
    InlineFunction<void()> fn;
    InlineFunction<bool()> condition;
    Routine::Handle coro;
};

class Scheduler {
public:
    // The engine's clocks and frame counter, read when work is scheduled and run.
    struct Clocks {
        const double* game;
        const double* real;
        const std::uint64_t* frame;
    };
    // Dead items are freed at the end of a frame whenever more than purge_backlog are listed,
    // and at least every purge_period frames.
    static constexpr std::size_t purge_backlog = 64;
    static constexpr std::uint64_t purge_period = 64;  // frames

    // after_each runs after every call or routine step (the engine starts what it created).
    Scheduler(Clocks clocks, std::function<void()> after_each);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void schedule_deferred(Behaviour& owner, std::string_view name, double seconds, double period,
                           InlineFunction<void()> fn, Clock clock);
    void cancel_deferred(const Behaviour& owner, std::string_view name);
    void cancel_owner(const Behaviour& owner, bool deferred, bool routines);
    bool deferred_pending(const Behaviour& owner, std::string_view name) const;
    // Runs the routine to its first wait at once.
    void start_routine(Behaviour& owner, Routine routine);
    void set_wait(ScheduledItem& item, Wait&& wait);

    // Runs everything due by the clocks' present values.
    void run();
    // An owner's object may have been destroyed: its work goes at the next purge.
    void owners_may_have_gone() { items_dirty_ = true; }
    // Frees dead items now (never under a running call or routine).
    void purge();
    // The frame's end: purges when due (see purge_backlog and purge_period).
    void end_frame();
    // Drops every item, destroying the routines.
    void clear();

    std::vector<std::string> pending_calls() const;  // names of the live deferred calls
    // The same names handed to `visit` one by one, nothing copied.
    void each_pending_call(const std::function<void(const std::string& name)>& visit) const;
    std::size_t scheduled_count() const;                        // live calls and routines
    std::size_t listed_count() const { return items_.size(); }  // live and not yet purged

private:
    struct DueOrder {
        bool operator()(const ScheduledItem* a, const ScheduledItem* b) const {
            return a->due != b->due ? a->due > b->due : a->seq > b->seq;
        }
    };
    struct DueHeap : std::priority_queue<ScheduledItem*, std::vector<ScheduledItem*>, DueOrder> {
        void clear() { c.clear(); }  // keeps the capacity for the refill
    };

    void run_item(ScheduledItem& item);
    void push_item(ScheduledItem* item);
    ScheduledItem& new_item(ScheduledItem::Type type, Behaviour& owner);
    double now(Clock c) const { return c == Clock::game ? *clocks_.game : *clocks_.real; }
    double base_time(Clock c) const;

    Clocks clocks_;
    std::function<void()> after_each_;
    // Every item ever made is in pool_; the scheduled ones (pending, or dead and not yet purged)
    // are in items_, the purged ones in free_items_ for reuse. The pool grows only when more are
    // scheduled at once than ever before, and free_items_ has room for the whole pool.
    std::vector<std::unique_ptr<ScheduledItem>> pool_;
    std::vector<ScheduledItem*> items_;
    std::vector<ScheduledItem*> free_items_;
    DueHeap game_heap_, real_heap_;
    std::vector<ScheduledItem*> frame_waits_;
    std::vector<ScheduledItem*> frame_ready_, frame_keep_;  // run()'s scratch, kept for its capacity
    std::uint64_t next_seq_ = 1;
    ScheduledItem* running_ = nullptr;  // the item being run, for exact chained waits
    bool running_timed_ = false;
    int run_depth_ = 0;  // calls and routines running now: items are not freed under them
    bool items_dirty_ = false;
};

}  // namespace nq
