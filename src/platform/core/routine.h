#pragma once
// Routines are C++20 coroutines owned by a behaviour: a flow of timed steps that reads top to
// bottom. They wait on the scaled game clock, the real clock, the next frame, or a condition
// tested once a frame. The engine resumes each wait at the time it asked for, so chained waits
// stay exact whatever the frame length.
#include "platform/core/inline_function.h"

// libc++ 13 (the page's standard library) has the coroutine types only under their old names.
#if __has_include(<coroutine>)
#include <coroutine>
namespace nq::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace nq::coro
#else
#include <experimental/coroutine>
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"  // the only names it has
#endif
namespace nq::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace nq::coro
#endif

namespace nq {

struct ScheduledItem;

enum class Clock {
    game,
    real
};

class Routine {
public:
    struct promise_type {
        ScheduledItem* item = nullptr;  // set by the scheduler when the routine starts
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle release() {
        auto h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

// What a routine awaits. Build with wait_game / wait_real / next_frame / wait_until.
struct Wait {
    enum class Kind {
        time,
        frame,
        until
    } kind = Kind::frame;
    Clock clock = Clock::game;
    double seconds = 0.0;
    InlineFunction<bool()> condition;  // handed to the scheduler when the routine suspends

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);  // moves the condition out
    void await_resume() const noexcept {}
};

inline Wait wait_game(double seconds) { return Wait{Wait::Kind::time, Clock::game, seconds, {}}; }
inline Wait wait_real(double seconds) { return Wait{Wait::Kind::time, Clock::real, seconds, {}}; }
inline Wait next_frame() { return Wait{Wait::Kind::frame, Clock::game, 0.0, {}}; }
// Tested once a frame, from the next frame on. A condition that holds more than references or
// plain values is named before the co_await: g++ 12 destroys a closure written inside the
// co_await expression twice.
inline Wait wait_until(InlineFunction<bool()> condition) {
    return Wait{Wait::Kind::until, Clock::game, 0.0, std::move(condition)};
}

}  // namespace nq
