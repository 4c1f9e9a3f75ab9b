#pragma once
// Event<Args...>: a static event. Handlers are (receiver, member) pairs run in subscription
// order; a fire calls the list as it stood when the fire began; a handler whose receiver has
// been destroyed is skipped; Unsubscribe removes the last equal pair. Plain callables may be
// subscribed too, for subscriptions that are never removed.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
// Runs one handler through the runtime's guard: a handler that throws is logged with its
// receiver and counted as a failure, and the fire goes on.
void GuardEventHandler(const Object* receiver, const std::function<void()>& fn);
}  // namespace detail

template <class... Args>
class Event {
  public:
    template <class R>
    void Subscribe(R* receiver, void (R::*method)(Args...)) {
        Handler h = MakeKey(receiver, method);
        h.fn = [receiver, method](Args... a) { (receiver->*method)(std::forward<Args>(a)...); };
        handlers_.push_back(std::move(h));
    }
    template <class R>
    void Unsubscribe(R* receiver, void (R::*method)(Args...)) {
        Handler key = MakeKey(receiver, method);
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (it->Same(key)) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }
    // A callable without a receiver; it cannot be removed.
    void Subscribe(std::function<void(Args...)> fn) {
        Handler h;
        h.fn = std::move(fn);
        handlers_.push_back(std::move(h));
    }

    // Calls every handler present when the fire began, skipping dead receivers; one that
    // throws is logged and counted as a failure, and the others still run.
    void Fire(Args... args) const {
        if (handlers_.empty()) return;
        std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot) {
            if (h.owner && !h.owner->alive) continue;
            detail::GuardEventHandler(h.owner ? h.owner->object : nullptr, [&] { h.fn(args...); });
        }
    }
    void operator()(Args... args) const { Fire(args...); }

    size_t count() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }
    void Clear() { handlers_.clear(); }

  private:
    struct Handler {
        std::shared_ptr<ControlBlock> owner;
        const void* receiver = nullptr;
        std::type_index type = typeid(void);
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        bool keyed = false;
        std::function<void(Args...)> fn;
        bool Same(const Handler& o) const {
            return keyed && o.keyed && receiver == o.receiver && type == o.type && method == o.method;
        }
    };
    template <class R, class M>
    static Handler MakeKey(R* receiver, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*));
        Handler h;
        h.keyed = true;
        h.receiver = receiver;
        h.type = std::type_index(typeid(M));
        std::memcpy(h.method.data(), &method, sizeof(M));
        if constexpr (std::is_base_of_v<Object, R>) h.owner = receiver->controlBlock();
        return h;
    }
    std::vector<Handler> handlers_;
};

}  // namespace engine
