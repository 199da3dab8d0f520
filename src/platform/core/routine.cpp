/*
 * Destroys a routine's coroutine frame along with its owner, turns an exception that escapes it
 * into a logged warning, and hands what it awaits to the engine.
 */
#include "platform/core/routine.h"

#include "platform/core/engine.h"

#include <exception>

namespace nq {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The frame held so far goes first: overwriting its handle would leak it.
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the game goes on.
    if (item && item->owner_object.alive()) {
        try {
            std::rethrow_exception(std::current_exception());
        } catch (const std::exception& e) {
            item->owner->engine().log_warning(std::string("routine ended by an error: ") + e.what());
        } catch (...) {
            item->owner->engine().log_warning("routine ended by an error");
        }
    }
}

void Wait::await_suspend(Routine::Handle h) {
    ScheduledItem* item = h.promise().item;
    // The whole Wait is moved, its condition included.
    if (item && item->owner) item->owner->engine().set_wait(*item, std::move(*this));
}

}  // namespace nq
