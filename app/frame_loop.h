#pragma once
// The window's loop written as a coroutine that suspends once a frame. The desktop runs it in a
// plain loop; the page hands each resumption to the browser's own frame callback, which it cannot
// block. Either way the loop's state lives in the coroutine's frame, not on the stack of the call
// that started it.
#include "platform/core/routine.h"

#include <exception>
#include <utility>

namespace nq {

class FrameLoop {
public:
    struct promise_type {
        int status = 0;
        std::exception_ptr failure;
        FrameLoop get_return_object() { return FrameLoop(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_value(int s) { status = s; }
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    FrameLoop(FrameLoop&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    FrameLoop& operator=(FrameLoop&&) = delete;
    FrameLoop(const FrameLoop&) = delete;
    ~FrameLoop() {
        if (h_) h_.destroy();
    }

    // Runs up to the next frame; false once the loop has ended (an exception in it passes on here).
    bool next() {
        if (!h_ || h_.done()) return false;
        h_.resume();
        if (h_.promise().failure) std::rethrow_exception(std::exchange(h_.promise().failure, {}));
        return !h_.done();
    }
    // The exit status, once next() has returned false.
    int status() const { return h_ ? h_.promise().status : 1; }

private:
    explicit FrameLoop(Handle h) : h_(h) {}
    Handle h_;
};

// Awaited at the top of every frame.
inline coro::suspend_always next_frame_due() { return {}; }

}  // namespace nq
