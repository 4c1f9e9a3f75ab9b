#pragma once
// DontDestroySingletonAbstract<T>: the base of the managers that outlive scene loads. Like
// SingletonAbstract<T>, except that the object is first moved to the kept objects, and a later
// copy (one arriving with another scene) destroys its whole object instead of lingering.
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace game::MyManager::Abstract {

template <class T>
class DontDestroySingletonAbstract : public engine::Behaviour {
  public:
    static engine::Ref<T> Instance() { return instance_; }
    static void SetInstance(engine::Ref<T> value) {
        HookReset();
        instance_ = std::move(value);
    }

    bool IsInitialized() const { return isInitialized; }
    void SetIsInitialized(bool value) { isInitialized = value; }
    bool IsQuitting() const { return isQuitting; }
    void SetIsQuitting(bool value) { isQuitting = value; }

    // The hooks, in slot order: creation, LateAwake, LateStart, destruction.
    void Awake() override {
        engine::DontDestroyOnLoad(gameObject());
        const engine::Ref<T> self(static_cast<T*>(this));
        if (!instance_) {
            isInitialized = false;
            instance_ = self;
            LateAwake();
        } else if (!(instance_ == self)) {
            engine::Object::Destroy(&gameObject());
        }
    }
    virtual void LateAwake() = 0;
    // A second hook for derived classes; the base never calls it.
    virtual void LateStart() = 0;
    void OnDestroy() override {
        isInitialized = false;
        if (instance_ == engine::Ref<T>(static_cast<T*>(this))) instance_ = {};
        isQuitting = true;
    }

  protected:
    DontDestroySingletonAbstract() { HookReset(); }

  private:
    static void HookReset() {
        static const bool hooked = [] {
            engine::Runtime::AddResetHook([] { instance_ = {}; });
            return true;
        }();
        (void)hooked;
    }

    inline static engine::Ref<T> instance_;
    bool isInitialized = false;
    bool isQuitting = false;
};

}  // namespace game::MyManager::Abstract

namespace game {
using MyManager::Abstract::DontDestroySingletonAbstract;
}  // namespace game
