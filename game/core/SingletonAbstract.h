#pragma once
// SingletonAbstract<T>: the base of the managers that live in a scene. T is the manager itself,
// so every manager class has its own Instance. The first T to be created registers and runs its
// LateAwake; a later copy stays in the scene as a plain, unregistered component. Destroying the
// registered object clears Instance, after which a new copy may register.
//
// Derived classes keep Awake (registration) and OnDestroy (release); a derived class that needs
// either must call the base's first. Their own set-up goes in LateAwake, where Instance already
// points to them.
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "game/core/InstanceSlot.h"

namespace game::MyManager::Abstract {

template <class T>
class SingletonAbstract : public engine::Behaviour {
  public:
    // The registered instance; absent before the first T is created and once it is destroyed.
    static engine::Ref<T> Instance() { return Slot(); }
    static void SetInstance(engine::Ref<T> value) { Slot() = std::move(value); }

    bool IsInitialized() const { return isInitialized; }
    void SetIsInitialized(bool value) { isInitialized = value; }

    // The hooks, in slot order: creation, LateAwake, LateStart, destruction.
    void Awake() override {
        if (Slot()) return;  // a later copy: ignored, never destroyed
        isInitialized = false;
        Slot() = engine::Ref<T>(static_cast<T*>(this));
        LateAwake();
    }
    virtual void LateAwake() = 0;
    // A second hook for derived classes; the base never calls it.
    virtual void LateStart() = 0;
    void OnDestroy() override {
        isInitialized = false;
        if (Slot() == engine::Ref<T>(static_cast<T*>(this))) Slot() = {};
    }

  protected:
    SingletonAbstract() = default;

  private:
    static engine::Ref<T>& Slot() { return InstanceSlot<T>(); }

    bool isInitialized = false;
};

}  // namespace game::MyManager::Abstract

namespace game {
using MyManager::Abstract::SingletonAbstract;
}  // namespace game
