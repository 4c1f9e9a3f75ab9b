#pragma once
// Ref<T>: every reference to a scene object that is not its owner. It tests absent from the
// moment its object is destroyed; dereferencing it then throws MissingReference. Equality is
// identity (the same control block).
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

[[noreturn]] void ThrowMissingReference(const char* typeName);

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : cb_(p ? p->controlBlock() : nullptr), ptr_(p) {}
    Ref(T& p) : cb_(p.controlBlock()), ptr_(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& o) : cb_(o.cb_), ptr_(o.ptr_) {}

    bool alive() const { return cb_ && cb_->alive; }
    explicit operator bool() const { return alive(); }
    // True when the Ref was never set (as opposed to set and then destroyed).
    bool empty() const { return !cb_; }

    T* get() const { return alive() ? ptr_ : nullptr; }
    T* operator->() const {
        if (!alive()) ThrowMissingReference(typeid(T).name());
        return ptr_;
    }
    T& operator*() const { return *operator->(); }

    template <class U>
    Ref<U> As() const {
        if (!alive()) return {};
        U* u = dynamic_cast<U*>(ptr_);
        return u ? Ref<U>(u) : Ref<U>();
    }

    const std::shared_ptr<ControlBlock>& controlBlock() const { return cb_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.cb_ == b.cb_; }
    // A destroyed object compares equal to nullptr, as the game expects.
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.alive(); }
    bool operator<(const Ref& o) const { return Id() < o.Id(); }
    uint64_t Id() const { return cb_ ? cb_->id : 0; }

  private:
    template <class U>
    friend class Ref;
    std::shared_ptr<ControlBlock> cb_;
    T* ptr_ = nullptr;  // valid while alive: objects never move in memory
};

}  // namespace engine
