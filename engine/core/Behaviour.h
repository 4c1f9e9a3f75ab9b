#pragma once
// Behaviour: a component with a switch and the lifecycle callbacks the frame loop calls.
#include <string>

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
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;   // OnEnable ran and OnDisable has not since
    bool destroyCalled_ = false;  // OnDestroy ran (a child or component queued before its parent)
};

}  // namespace engine
