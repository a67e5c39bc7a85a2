#pragma once
// Routines: C++20 coroutines run by the engine's scheduler, owned by a component.
//
//   Routine Blink(Node& n) {
//       co_await Wait::Seconds(0.5f);           // scaled time
//       co_await Wait::Until([&] { return ready; });  // checked once per frame, also at time scale 0
//       co_await OtherRoutine();                // runs nested, resumes here when it ends
//   }
//   component.StartRoutine(Blink(node));
//
// Resumption points in the frame: NextFrame / Seconds / RealSeconds / Until / While at the routine
// phase (after Update); EndOfFrame after drawing. Coroutine frames come from a size-class pool, so
// steady-state waiting and resuming allocates nothing.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

struct RoutineRecord;

struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool IsNull() const { return index == 0 && generation == 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;       // the top-level routine this frame runs under
        std::coroutine_handle<> continuation;  // parent awaiting this one, if nested

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await child: runs the child nested in the caller's routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
        handle_.promise().record = parent.promise().record;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a suspended routine waits for; filled by the awaiters below.
enum class WaitKind : std::uint8_t { None, NextFrame, ScaledTime, RealTime, Condition, EndOfFrame };

namespace detail {
// Registers the wait on the routine's record. Implemented by the scheduler.
void SetWait(RoutineRecord* record, std::coroutine_handle<> h, WaitKind kind, double until,
             bool (*check)(void*), void* context);
double ScaledNow();
double RealNow();
}  // namespace detail

namespace Wait {

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SetWait(h.promise().record, h, WaitKind::NextFrame, 0, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

struct SecondsAwaiter {
    float seconds;
    bool realTime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        double now = realTime ? detail::RealNow() : detail::ScaledNow();
        detail::SetWait(h.promise().record, h, realTime ? WaitKind::RealTime : WaitKind::ScaledTime,
                        now + seconds, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

template <class F, bool WhileTrue>
struct ConditionAwaiter {
    F predicate;
    static bool Check(void* self) {
        auto* a = static_cast<ConditionAwaiter*>(self);
        return WhileTrue ? !a->predicate() : static_cast<bool>(a->predicate());
    }
    bool await_ready() { return Check(this); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        detail::SetWait(h.promise().record, h, WaitKind::Condition, 0, &Check, this);
    }
    void await_resume() const noexcept {}
};

struct EndOfFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SetWait(h.promise().record, h, WaitKind::EndOfFrame, 0, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

inline NextFrameAwaiter NextFrame() {
    return {};
}
// Waits `seconds` of scaled game time (never ends at time scale 0).
inline SecondsAwaiter Seconds(float seconds) {
    return {seconds, false};
}
// Waits `seconds` of unscaled real time.
inline SecondsAwaiter RealSeconds(float seconds) {
    return {seconds, true};
}
// Resumes once `predicate()` is true; checked at once and then once per frame.
template <class F>
ConditionAwaiter<F, false> Until(F predicate) {
    return {std::move(predicate)};
}
// Resumes once `predicate()` is false.
template <class F>
ConditionAwaiter<F, true> While(F predicate) {
    return {std::move(predicate)};
}
inline EndOfFrameAwaiter EndOfFrame() {
    return {};
}

}  // namespace Wait

}  // namespace engine
