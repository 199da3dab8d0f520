#pragma once
// A move-only callable that keeps its closure in its own room, for the scheduler's deferred calls
// and wait conditions: scheduling one in steady play must not allocate. The game's closures are a
// behaviour pointer and an operation (24 bytes) or a component handle (32 bytes); a closure larger
// than `Capacity`, or one that may throw when moved, lives on the heap instead.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace nq {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}  // NOLINT: as std::function
    template <class F, class D = std::decay_t<F>,
              std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>, int> = 0>
    InlineFunction(F&& f) {  // NOLINT: implicit from any callable, as std::function
        if constexpr (stored_inline<D>) {
            ::new (static_cast<void*>(room_)) D(std::forward<F>(f));
        } else {
            D* heap = new D(std::forward<F>(f));
            ::new (static_cast<void*>(room_)) D*(heap);
        }
        ops_ = &ops_for<D>;
    }
    InlineFunction(InlineFunction&& o) noexcept { take(o); }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            reset();
            take(o);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    // Calling an empty one throws std::bad_function_call, as std::function does.
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(room_, std::forward<Args>(args)...);
    }

    // Whether a closure of type F is kept in the room (no allocation).
    template <class F>
    static constexpr bool stored_inline = sizeof(F) <= Capacity &&
        alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

private:
    struct Ops {
        R (*call)(void* room, Args&&... args);
        void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
        void (*destroy)(void* room) noexcept;
    };

    template <class D>
    static D& target(void* room) {
        if constexpr (stored_inline<D>)
            return *std::launder(static_cast<D*>(room));
        else
            return **std::launder(static_cast<D**>(room));
    }

    template <class D>
    static constexpr Ops ops_for = {
        [](void* room, Args&&... args) -> R { return std::invoke(target<D>(room), std::forward<Args>(args)...); },
        [](void* from, void* to) noexcept {
            if constexpr (stored_inline<D>) {
                D& src = target<D>(from);
                ::new (to) D(std::move(src));
                src.~D();
            } else {
                ::new (to) D*(*std::launder(static_cast<D**>(from)));
            }
        },
        [](void* room) noexcept {
            if constexpr (stored_inline<D>)
                target<D>(room).~D();
            else
                delete *std::launder(static_cast<D**>(room));
        },
    };

    void reset() noexcept {
        if (ops_) {
            const Ops* ops = ops_;
            ops_ = nullptr;  // a closure whose destructor reaches back here finds it empty
            ops->destroy(room_);
        }
    }
    void take(InlineFunction& o) noexcept {
        if (o.ops_) {
            o.ops_->move(o.room_, room_);
            ops_ = o.ops_;
            o.ops_ = nullptr;
        }
    }

    alignas(std::max_align_t) mutable unsigned char room_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace nq
