#pragma once
// Routine: the return type of a resumable routine (a C++20 coroutine). A routine is written as
// a member function of a behaviour returning engine::Routine that co_awaits the waits of
// engine/time/Wait.h, another Routine or an asynchronous operation; StartCoroutine hands it to
// the scheduler, which owns every coroutine frame from then on.
//
// Parameters are copied into the coroutine frame, so routine functions take their parameters by
// value: a reference parameter would outlive what it refers to once the routine suspends. For the
// same reason a lambda routine captures nothing (captures live in the lambda object, not in the
// frame); it takes what it needs as parameters.
#include <coroutine>
#include <exception>
#include <memory>
#include <source_location>
#include <string>

namespace engine {

namespace detail {
struct RoutineState;
}

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Ends a nested routine by handing control back to the routine that awaited it.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        // The function the routine came from ("Spin" for Ball::Spin), for logs.
        explicit promise_type(std::source_location where = std::source_location::current())
            : function(where.function_name()) {}

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // Lazy: nothing runs until the scheduler (or an awaiting routine) starts it.
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        detail::RoutineState* state = nullptr;       // the scheduled routine this frame runs in
        std::coroutine_handle<promise_type> parent;  // the routine awaiting this one, if nested
        std::exception_ptr error;
        const char* function;
    };

    // co_await of another routine: the awaiting routine owns it, starts it at once and goes on
    // when it ends. An exception it ends with is rethrown in the awaiting routine.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    NestedAwaiter operator co_await() const noexcept { return {h_}; }

    // The short name of the function the routine came from ("Spin").
    std::string FunctionName() const;
    // The function it came from as the compiler names it ("engine::Routine Ball::Spin()").
    const char* Function() const { return h_ ? h_.promise().function : ""; }
    // "engine::Routine Ball::Spin(float)" -> "Spin"; a lambda is just "lambda".
    static std::string ShortName(const std::string& function);

    // Hands the frame over (to the scheduler).
    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

  private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// The handle StartCoroutine returns: tells whether the routine still runs and stops it through
// StopCoroutine. An empty handle (a routine that could not start) never runs.
class Coroutine {
  public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}

    // True while the routine has neither ended nor been stopped and its object lives.
    bool running() const;
    explicit operator bool() const { return running(); }
    const std::weak_ptr<detail::RoutineState>& state() const { return state_; }

  private:
    std::weak_ptr<detail::RoutineState> state_;
};

}  // namespace engine
