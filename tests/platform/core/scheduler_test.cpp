// The scheduler: when it frees dead work, and that the items it frees and the closures it is
// given are kept in its own room, reused items carrying nothing over from their last use.
#include "platform/core/engine.h"
#include "platform/core/inline_function.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace nq {
namespace {

constexpr float dt = 1.0f / 60.0f;
constexpr int purge_period = static_cast<int>(Scheduler::purge_period);

void step(Engine& e, int frames) {
    for (int i = 0; i < frames; ++i) e.frame(dt);
}

struct Marks final : Behaviour {
    std::vector<std::string> seen;
    std::vector<double> at;  // game time of each mark
    void mark(const char* what) {
        seen.push_back(what);
        at.push_back(engine().time());
    }
    void a() { mark("a"); }
    void b() { mark("b"); }
    void c() { mark("c"); }
    Routine waits_on(std::shared_ptr<int> token) {
        // Named: g++ 12 destroys a closure made inside a co_await expression twice.
        auto token_set = [token] { return *token > 0; };
        co_await wait_until(token_set);
        mark("until");
        co_await wait_game(0.5);
        mark("after");
    }
};

struct Fixture {
    Engine e;
    Marks* m = nullptr;
    Fixture() {
        e.register_scene(0, "A", [this](Engine& en) { m = &en.create("m").add<Marks>(); });
        e.load_scene_now(0);
    }
};

TEST(SchedulerReuse, CancelledItemReusedWhileAnotherIsPendingRunsOnlyAsItsNewCall) {
    Fixture f;
    f.m->defer("a", 4.0, &Marks::a);
    f.m->defer("b", 1.5, &Marks::b);
    f.m->cancel("b");
    step(f.e, purge_period + 1);  // b's item is freed before b would have fallen due
    ASSERT_EQ(f.e.scheduled_count(), 1u);
    const double start = f.e.time();
    f.m->defer("c", 2.0, &Marks::c);  // takes b's item, due after b would have been
    EXPECT_FALSE(f.m->is_pending("b"));
    EXPECT_TRUE(f.m->is_pending("c"));
    EXPECT_EQ(f.e.pending_calls(), (std::vector<std::string>{"a", "c"}));
    step(f.e, 4 * 60);
    ASSERT_EQ(f.m->seen, (std::vector<std::string>{"c", "a"})) << "b never runs; c once";
    EXPECT_GE(f.m->at[0], start + 2.0 - 1e-6) << "c at its own due time, not b's";
    EXPECT_LT(f.m->at[0], start + 2.0 + dt);
    EXPECT_GE(f.m->at[1], 4.0 - 1e-6);
    EXPECT_LT(f.m->at[1], 4.0 + dt);
    EXPECT_EQ(f.e.scheduled_count(), 0u);
}

// A freed item lets go of what its closure held (here a shared token), whether its call ran,
// was cancelled or went with its object; and a reused one holds only its new closure.
TEST(SchedulerReuse, FreedItemsReleaseWhatTheirClosuresHeld) {
    Fixture f;
    auto ran = std::make_shared<int>(0);
    auto cancelled = std::make_shared<int>(0);
    f.m->defer("ran", 0.1, [ran] { ++*ran; });
    f.m->defer("cancelled", 5.0, [cancelled] { ++*cancelled; });
    f.m->cancel("cancelled");
    step(f.e, purge_period + 1);
    EXPECT_EQ(*ran, 1);
    EXPECT_EQ(ran.use_count(), 1) << "the call's closure went with its item";
    EXPECT_EQ(cancelled.use_count(), 1);
    EXPECT_EQ(*cancelled, 0);

    auto again = std::make_shared<int>(0);
    f.m->defer("again", 0.1, [again] { ++*again; });
    step(f.e, purge_period + 1);
    EXPECT_EQ(*again, 1);
    EXPECT_EQ(*ran, 1) << "the reused item ran its new call only";
    EXPECT_EQ(again.use_count(), 1);
}

TEST(SchedulerReuse, RoutineOnAReusedItemWaitsOnItsOwnCondition) {
    Fixture f;
    f.m->defer("b", 2.0, &Marks::b);
    f.m->cancel("b");
    step(f.e, purge_period + 1);
    auto token = std::make_shared<int>(0);
    f.m->start(f.m->waits_on(token));
    step(f.e, 30);
    EXPECT_TRUE(f.m->seen.empty()) << "the condition holds the routine";
    *token = 1;
    step(f.e, 1);
    EXPECT_EQ(f.m->seen, (std::vector<std::string>{"until"}));
    step(f.e, 31);
    EXPECT_EQ(f.m->seen, (std::vector<std::string>{"until", "after"}));
    step(f.e, purge_period);
    EXPECT_EQ(token.use_count(), 1) << "the ended routine's frame and condition are gone";
}

// A closure's destructor that schedules new work while the engine frees items.
struct Rescheduler {
    Marks* m;
    std::shared_ptr<int> token;
    Rescheduler(Marks* owner, std::shared_ptr<int> t) : m(owner), token(std::move(t)) {}
    Rescheduler(Rescheduler&& o) noexcept : m(o.m), token(std::move(o.token)) { o.m = nullptr; }
    ~Rescheduler() {
        if (m && token) m->defer("b", 0.2, &Marks::b);
    }
    void operator()() const {}
};

TEST(SchedulerReuse, DestructorThatSchedulesWhileItemsAreFreedIsKept) {
    Fixture f;
    auto token = std::make_shared<int>(0);
    f.m->defer("first", 0.1, Rescheduler(f.m, token));
    f.m->defer("a", 0.1, &Marks::a);
    step(f.e, purge_period + 1);  // both ran; freeing the first schedules b
    EXPECT_TRUE(f.m->is_pending("b"));
    step(f.e, 20);
    ASSERT_EQ(f.m->seen.size(), 2u);
    EXPECT_EQ(f.m->seen[1], "b");
    EXPECT_EQ(token.use_count(), 1);
}

TEST(InlineFunction, SmallClosuresStayInsideLargeOnesAndMovesKeepEither) {
    struct Member final : Behaviour {
        void op() {}
    };
    Member* self = nullptr;
    void (Member::*op)() = &Member::op;
    auto member_call = [self, op] { (self->*op)(); };
    static_assert(InlineFunction<void()>::stored_inline<decltype(member_call)>, "a deferred operation");
    auto handle_wait = [h = ObjectHandle(), p = static_cast<void*>(nullptr)] { return !h.alive() && !p; };
    static_assert(InlineFunction<bool()>::stored_inline<decltype(handle_wait)>, "a wait on a component handle");

    auto counter = std::make_shared<int>(0);
    std::array<char, 200> big{};
    big[199] = 7;
    InlineFunction<int(int)> small([counter](int x) { return *counter += x; });
    InlineFunction<int(int)> large([counter, big](int x) { return *counter += x + big[199]; });
    EXPECT_EQ(counter.use_count(), 3);
    InlineFunction<int(int)> moved_small(std::move(small));
    InlineFunction<int(int)> moved_large;
    moved_large = std::move(large);
    EXPECT_FALSE(small);
    EXPECT_FALSE(large);
    EXPECT_EQ(moved_small(1), 1);
    EXPECT_EQ(moved_large(1), 9);
    EXPECT_EQ(counter.use_count(), 3) << "a move neither copies nor drops the closure";
    moved_small = nullptr;
    moved_large = nullptr;
    EXPECT_EQ(counter.use_count(), 1);
    EXPECT_THROW(moved_small(1), std::bad_function_call);
}

// Dead work is freed by the end of the purge period at the latest, and at once past the backlog.
TEST(SchedulerPurge, CancelledCallsAreFreedWithinThePeriodOrPastTheBacklog) {
    Fixture f;
    for (int i = 0; i < 3; ++i) f.m->defer("a", 10.0, &Marks::a);
    f.m->cancel("a");
    f.e.frame(dt);
    EXPECT_EQ(f.e.scheduled_count(), 0u);
    EXPECT_EQ(f.e.scheduler().listed_count(), 3u) << "a few dead items wait for the period";
    step(f.e, purge_period);
    EXPECT_EQ(f.e.scheduler().listed_count(), 0u);

    for (std::size_t i = 0; i < Scheduler::purge_backlog + 1; ++i) f.m->defer("b", 10.0, &Marks::b);
    f.m->cancel("b");
    f.e.frame(dt);
    EXPECT_EQ(f.e.scheduler().listed_count(), 0u) << "more than the backlog goes at the frame's end";
}

// An engine that goes leaves no dangling stand-in for dead handles behind it.
TEST(SchedulerPurge, DeadHandleAfterTheEngineWentStopsWithAMessage) {
    ObjectHandle dead;
    {
        Engine e;
        SceneObject& o = e.create("o");
        dead = o.handle();
        o.destroy();
        e.frame(dt);
        EXPECT_EQ(dead->name(), "(missing)");
    }
    EXPECT_DEATH((void)dead->name(), "no engine alive");
}

}  // namespace
}  // namespace nq
