#pragma once
// Behaviour: a component with a switch and the lifecycle callbacks the frame loop calls.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"
#include "engine/time/Wait.h"

namespace engine {

class Collision;
class Collider;

class Behaviour : public Component {
  public:
    ~Behaviour() override;
    // Registers "Behaviour" with its "enabled" property; behaviour types take it as their base.
    static void RegisterType();

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Lifecycle, called by the engine. `enabled = false` stops FixedUpdate, Update and LateUpdate only.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Contacts (delivered by the physics module). They go on while the behaviour is disabled.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    bool started() const { return started_; }

    // The per-step and per-frame callbacks a behaviour class overrides, as bits: each pass visits
    // only the behaviours whose class has its callback. A behaviour made where its class is known
    // (AddComponent<T>, a registered type's factory) carries its class's bits; any other carries
    // them all, so an override is never skipped, only a no-op call made.
    static constexpr uint8_t kFixedUpdatePass = 1, kUpdatePass = 2, kLateUpdatePass = 4, kEveryPass = 7;
    template <class T>
    static constexpr uint8_t PassesOf();

    // Scheduling (engine/time/Scheduler.h). Methods are found by name in the registry's table:
    // Invoke calls void() methods, StartCoroutine("Name") routine methods; an unknown name logs
    // an error and schedules nothing. Invokes go on while disabled or inactive and die with the
    // behaviour; routines end when the object is deactivated or destroyed.
    void Invoke(const std::string& method, float seconds);
    // A repeatRate <= 0 makes it a single Invoke.
    void InvokeRepeating(const std::string& method, float time, float repeatRate);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& method) const;
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    // Runs the routine to its first suspension before returning. An inactive object starts
    // nothing (an error is logged) and gets an empty handle.
    Coroutine StartCoroutine(Routine routine);
    Coroutine StartCoroutine(const std::string& method);
    // Stops the routines of this behaviour started by that name.
    void StopCoroutine(const std::string& method);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

  protected:
    Behaviour() = default;
    bool SelfEnabled() const override { return enabled_; }

  private:
    friend class Runtime;
    friend class GameObject;
    friend class Registry;
    uint8_t passes_ = kEveryPass;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;   // OnEnable ran and OnDisable has not since
    bool destroyCalled_ = false;  // OnDestroy ran (a child or component queued before its parent)
};

// `&T::Update` names the nearest declaration: Behaviour's own unless T or a base between overrides
// it. An override that T cannot name here (a private one) is a compile error, never a silent miss.
template <class T>
constexpr uint8_t Behaviour::PassesOf() {
    static_assert(std::is_base_of_v<Behaviour, T>);
    using Own = void (Behaviour::*)();
    uint8_t passes = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Own>) passes |= kFixedUpdatePass;
    if constexpr (!std::is_same_v<decltype(&T::Update), Own>) passes |= kUpdatePass;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Own>) passes |= kLateUpdatePass;
    return passes;
}

}  // namespace engine
