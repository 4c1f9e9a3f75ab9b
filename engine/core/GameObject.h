#pragma once
// GameObject: a named node of the scene tree with a Transform and components. It owns its
// children and its components; its scene (or its parent) owns it.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/LayerField.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
  public:
    // Creates an active object at the origin, under `parent` or as a root of the active scene.
    static Ref<GameObject> Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    // Creates an object whose activeSelf is false.
    static Ref<GameObject> CreateInactive(const std::string& name, Transform* parent = nullptr);
    // Creates an object whose lifecycle waits for ActivateDeferred on its tree's root: templates
    // build whole trees this way, wire fields and references, then start them.
    static Ref<GameObject> CreateDeferred(const std::string& name, Transform* parent = nullptr);
    // The same with a transform of a derived type (the UI's RectTransform) in place of the plain
    // one; a null `transform` gives the plain one.
    static Ref<GameObject> Create(const std::string& name, Transform* parent,
                                  std::unique_ptr<Transform> transform);
    static Ref<GameObject> CreateDeferred(const std::string& name, Transform* parent,
                                          std::unique_ptr<Transform> transform);

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    LayerField layer;

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    bool CompareTag(const std::string& t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);

    Scene* scene() const;

    // Adds a component: Awake and OnEnable run at once when the object is active.
    template <class T, class... A>
    Ref<T> AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::unique_ptr<T>(new T(std::forward<A>(args)...));
        T& ref = *c;
        if constexpr (std::is_base_of_v<Behaviour, T>)
            static_cast<Behaviour&>(ref).passes_ = Behaviour::PassesOf<T>();
        Attach(std::move(c));
        return Ref<T>(ref);
    }
    // Adds a component whose lifecycle starts later (templates wire fields first, then Activate).
    Component& AttachDeferred(std::unique_ptr<Component> c);
    Component& Attach(std::unique_ptr<Component> c);

    template <class T>
    Ref<T> GetComponent() const {
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return Ref<T>(t);
        return {};
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> out;
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.emplace_back(t);
        return out;
    }
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return {};
        if (auto r = GetComponent<T>()) return r;
        for (auto& ch : children_) {
            if (!ch->IsAlive()) continue;
            if (auto r = ch->GetComponentInChildren<T>(includeInactive)) return r;
        }
        return {};
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    Ref<T> GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto r = g->GetComponent<T>()) return r;
        return {};
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // False while no behaviour was ever attached: the contact phase skips objects nobody listens on.
    bool mayHaveBehaviours() const { return mayHaveBehaviours_; }
    const std::vector<std::unique_ptr<GameObject>>& childObjects() const { return children_; }
    GameObject* parentObject() const { return parent_; }

    // Scene-wide lookups: active objects of the active scene and of the kept objects.
    static Ref<GameObject> Find(const std::string& name);
    static Ref<GameObject> FindWithTag(const std::string& tag);
    static std::vector<Ref<GameObject>> FindGameObjectsWithTag(const std::string& tag);
    template <class T>
    static Ref<T> FindObjectOfType() {
        Ref<T> found;
        ForEachActive([&](GameObject& g) {
            if (!found) found = g.GetComponent<T>();
        });
        return found;
    }
    template <class T>
    static std::vector<Ref<T>> FindObjectsOfType() {
        std::vector<Ref<T>> out;
        ForEachActive([&](GameObject& g) {
            for (auto& r : g.GetComponents<T>()) out.push_back(r);
        });
        return out;
    }

    std::string DebugName() const override { return name; }

    // Runs the lifecycle of a tree built inactive-by-construction: Awake/OnEnable depth-first.
    void ActivateDeferred();

  private:
    friend class Transform;
    friend class Runtime;
    friend class Component;
    GameObject(std::string n, std::unique_ptr<Transform> transform);
    static Ref<GameObject> Make(const std::string& name, Transform* parent, bool deferred,
                                std::unique_ptr<Transform> transform = nullptr);
    static void ForEachActive(const std::function<void(GameObject&)>& fn);

    template <class T>
    void CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& r : GetComponents<T>()) out.push_back(r);
        for (auto& ch : children_)
            if (ch->IsAlive()) ch->CollectInChildren<T>(out, includeInactive);
    }

    Transform* transform_ = nullptr;  // components_[0]
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // for roots; children ask their root
    bool activeSelf_ = true;
    bool deferred_ = false;           // lifecycle not started yet (being built from a template)
    bool mayHaveBehaviours_ = false;  // set by the first behaviour attached, never cleared
};

// Moves a root object to the kept objects, which survive scene loads.
void DontDestroyOnLoad(GameObject& obj);
inline void DontDestroyOnLoad(const Ref<GameObject>& obj) {
    if (obj) DontDestroyOnLoad(*obj);
}

template <class T>
Ref<T> Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject().GetComponentInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent() const {
    return gameObject().GetComponentInParent<T>();
}

}  // namespace engine
