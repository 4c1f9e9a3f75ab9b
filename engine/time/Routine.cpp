/*
 * Passes control between nested coroutine frames and manages who destroys them. An awaited child
 * borrows its parent's RoutineState and becomes the current frame; when it ends, the parent
 * becomes current again. Both switches return the next handle instead of calling resume(), so deep
 * nesting does not grow the stack.
 */
#include "engine/time/Routine.h"

#include "engine/time/Scheduler.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    // A routine never started, or a nested one its awaiting routine has finished with.
    if (h_) h_.destroy();
}

std::string Routine::FunctionName() const {
    return h_ ? ShortName(h_.promise().function) : std::string();
}

std::string Routine::ShortName(const std::string& function) {
    std::string f = function;
    if (f.find("<lambda") != std::string::npos) return "lambda";
    if (auto with = f.find(" [with "); with != std::string::npos) f.erase(with);
    if (auto close = f.rfind(')'); close != std::string::npos) {
        int depth = 0;
        // Walks back from the last ')' to its matching '(', so parentheses inside the parameters
        // are skipped: "void f(void (*)(int))" becomes "void f". Spaces in parameters would
        // otherwise mislead the next cut.
        for (size_t i = close + 1; i-- > 0;) {
            if (f[i] == ')') ++depth;
            if (f[i] == '(' && --depth == 0) {
                f.erase(i);
                break;
            }
        }
    }
    if (auto space = f.rfind(' '); space != std::string::npos) f.erase(0, space + 1);
    if (auto scope = f.rfind("::"); scope != std::string::npos) f.erase(0, scope + 2);
    return f;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (!p.parent) return std::noop_coroutine();  // the scheduler sees it done and frees it
    // Otherwise current would still name the finished child, whose frame the parent is free to
    // destroy.
    if (p.state) p.state->current = p.parent;
    return p.parent;
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& c = child.promise();
    c.state = parent.promise().state;
    c.parent = parent;
    if (c.state) c.state->current = child;
    return child;
}

// Runs in the parent, so a child's exception surfaces at the co_await expression.
void Routine::NestedAwaiter::await_resume() const {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

bool Coroutine::running() const {
    auto s = state_.lock();
    return s && s->live();
}

}  // namespace engine
