#pragma once
// Component: a part of a GameObject. Owned by its object; everyone else holds Refs.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
  public:
    ~Component() override;

    // The owning object. Valid for the component's whole life, including OnDestroy.
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent() const;

    std::string DebugName() const override;
    // The registered type name, or the C++ type name when unregistered.
    std::string TypeName() const;

  protected:
    Component() = default;
    // Engine components (bodies, colliders, sources) join and leave their systems here: `live` is
    // true while the component is alive, enabled (where it has a switch) and its object active.
    virtual void OnLiveChanged(bool /*live*/) {}
    // The component's own switch; components without one are always enabled.
    virtual bool SelfEnabled() const { return true; }
    // Re-evaluates liveness after a change of the component's own switch.
    void RefreshLive();

  private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner_ = nullptr;
    bool live_ = false;
};

}  // namespace engine
