#pragma once
// Action: a deferred callable bound to an owner. Every callable the engine keeps for later
// (tween callbacks, invokes, routines, service and flow actions) is one: once its owner is
// destroyed it is skipped instead of running on a dead object.
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class ActionOf {
  public:
    ActionOf() = default;
    ActionOf(std::nullptr_t) {}
    // Bound to an owner: skipped once the owner is dead.
    template <class T, class F>
    ActionOf(const Ref<T>& owner, F&& fn)
        : owner_(owner.controlBlock()), bound_(true), fn_(std::forward<F>(fn)) {}
    template <class F>
    ActionOf(const Object& owner, F&& fn)
        : owner_(owner.controlBlock()), bound_(true), fn_(std::forward<F>(fn)) {}
    // Unbound: for static game code that has no owner object.
    template <class F>
    static ActionOf Unbound(F&& fn) {
        ActionOf a;
        a.fn_ = std::forward<F>(fn);
        return a;
    }

    bool valid() const { return fn_ && (!bound_ || (owner_ && owner_->alive)); }
    // The owner it is bound to, while its memory is there (nullptr when unbound).
    Object* owner() const { return bound_ && owner_ ? owner_->object : nullptr; }
    explicit operator bool() const { return valid(); }

    // Calls the action if its owner lives; returns whether it ran.
    bool operator()(Args... args) const {
        if (!valid()) return false;
        fn_(std::forward<Args>(args)...);
        return true;
    }

  private:
    std::shared_ptr<ControlBlock> owner_;
    bool bound_ = false;
    std::function<void(Args...)> fn_;
};

using Action = ActionOf<>;

}  // namespace engine
