#pragma once
// DontDestroySingletonAbstract<T>: the base of the managers that outlive scene loads. Like
// SingletonAbstract<T>, except that the object is first moved to the kept objects, and a later
// copy (one arriving with another scene) destroys its whole object instead of lingering.
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "game/core/InstanceSlot.h"

namespace game::MyManager::Abstract {

template <class T>
class DontDestroySingletonAbstract : public engine::Behaviour {
  public:
    static engine::Ref<T> Instance() { return Slot(); }
    static void SetInstance(engine::Ref<T> value) { Slot() = std::move(value); }

    bool IsInitialized() const { return isInitialized; }
    void SetIsInitialized(bool value) { isInitialized = value; }
    bool IsQuitting() const { return isQuitting; }
    void SetIsQuitting(bool value) { isQuitting = value; }

    // The hooks, in slot order: creation, LateAwake, LateStart, destruction.
    void Awake() override {
        engine::DontDestroyOnLoad(gameObject());
        const engine::Ref<T> self(static_cast<T*>(this));
        if (!Slot()) {
            isInitialized = false;
            Slot() = self;
            LateAwake();
        } else if (!(Slot() == self)) {
            engine::Object::Destroy(&gameObject());
        }
    }
    virtual void LateAwake() = 0;
    // A second hook for derived classes; the base never calls it.
    virtual void LateStart() = 0;
    void OnDestroy() override {
        isInitialized = false;
        if (Slot() == engine::Ref<T>(static_cast<T*>(this))) Slot() = {};
        isQuitting = true;
    }

  protected:
    DontDestroySingletonAbstract() = default;

  private:
    static engine::Ref<T>& Slot() { return InstanceSlot<T>(); }

    bool isInitialized = false;
    bool isQuitting = false;
};

}  // namespace game::MyManager::Abstract

namespace game {
using MyManager::Abstract::DontDestroySingletonAbstract;
}  // namespace game
