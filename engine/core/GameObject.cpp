/*
 * Builds, links, activates and searches the tree of objects. Creation goes through Make, which
 * passes ownership to the parent's child list or, for a root, to the runtime, and gives the caller
 * only a Ref. Whether an object counts as active depends on three things, checked on it and on its
 * ancestors: the activeSelf switch, the deferred flag and being alive. Attaching and switching
 * consult that answer before starting or stopping any lifecycle, and the scene-wide searches share
 * one walk over active objects.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string n, std::unique_ptr<Transform> t) : name(std::move(n)) {
    if (!t) t = std::unique_ptr<Transform>(new Transform());
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

// Components are popped one by one because a vector's own clear() does not promise reverse order.
GameObject::~GameObject() {
    // Children first, then components in reverse order of addition (the Transform last).
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

Ref<GameObject> GameObject::Make(const std::string& name, Transform* parent, bool deferred,
                                 std::unique_ptr<Transform> transform) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(name, std::move(transform)));
    // Taken before obj is moved from; the object keeps its heap address, so g stays valid after
    // ownership passes on.
    GameObject& g = *obj;
    // The flag is inherited, so a child made with plain Create under a deferred parent also waits
    // for ActivateDeferred.
    g.deferred_ = deferred || (parent && parent->gameObject().deferred_);
    if (parent) {
        g.parent_ = &parent->gameObject();
        g.transform_->Attach(parent);
        parent->gameObject().children_.push_back(std::move(obj));
        // A new transform under a parent is one that moved there keeping its local values.
        g.transform_->OnParentChanged(nullptr, false);
    } else {
        Runtime::Get().Adopt(std::move(obj), Runtime::Get().activeScene());
    }
    return Ref<GameObject>(g);
}

Ref<GameObject> GameObject::Create(const std::string& name, Transform* parent) {
    return Make(name, parent, false);
}

Ref<GameObject> GameObject::CreateInactive(const std::string& name, Transform* parent) {
    Ref<GameObject> g = Make(name, parent, false);
    // Cleared directly, which makes no Deactivate call; only the transform is attached so far.
    g->activeSelf_ = false;
    return g;
}

Ref<GameObject> GameObject::CreateDeferred(const std::string& name, Transform* parent) {
    return Make(name, parent, true);
}

Ref<GameObject> GameObject::Create(const std::string& name, Transform* parent,
                                   std::unique_ptr<Transform> transform) {
    return Make(name, parent, false, std::move(transform));
}

Ref<GameObject> GameObject::CreateDeferred(const std::string& name, Transform* parent,
                                           std::unique_ptr<Transform> transform) {
    return Make(name, parent, true, std::move(transform));
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_ || g->deferred_ || !g->IsAlive()) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (on == activeSelf_) return;
    // Compared before and after because the switch alone may change nothing: turning on a child
    // under an inactive parent gives false both times, and the runtime is not called.
    bool before = activeInHierarchy();
    activeSelf_ = on;
    bool after = activeInHierarchy();
    if (before == after) return;
    if (after)
        Runtime::Get().Activate(*this);
    else
        Runtime::Get().Deactivate(*this);
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

// Sets the owner and lists the component before Awake, so that Awake can use its object and find
// the component through GetComponent.
Component& GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->owner_ = this;
    components_.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(&ref)) {
        mayHaveBehaviours_ = true;
        Runtime::Get().Register(*b);
        if (activeInHierarchy()) {
            Runtime::Guard(*b, "Awake", [b] {
                b->awoken_ = true;
                b->Awake();
            });
            // Awake may destroy the component, disable it or deactivate the object, so all three
            // are checked again before enabling.
            if (b->IsAlive() && b->enabled_ && activeInHierarchy()) Runtime::Get().EnableBehaviour(*b);
        }
    }
    // Comes after Awake, so OnLiveChanged sees whatever Awake has set up.
    ref.RefreshLive();
    return ref;
}

// Does the bookkeeping of Attach but runs no Awake, enabling or liveness refresh, even when the
// object is active.
Component& GameObject::AttachDeferred(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->owner_ = this;
    components_.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(&ref)) {
        mayHaveBehaviours_ = true;
        Runtime::Get().Register(*b);
    }
    return ref;
}

// Clears the flag on the whole tree before activating, so an Awake that searches for another
// object of the tree can find it. If an ancestor is still off or deferred, the flags are cleared
// but Activate is not called.
void GameObject::ActivateDeferred() {
    std::function<void(GameObject&)> clear = [&](GameObject& g) {
        g.deferred_ = false;
        for (auto& ch : g.children_) clear(*ch);
    };
    clear(*this);
    if (activeInHierarchy()) Runtime::Get().Activate(*this);
}

// Visits parents before children, and the active scene before the kept one. An inactive object
// cuts off its whole subtree.
void GameObject::ForEachActive(const std::function<void(GameObject&)>& fn) {
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
        if (!g.IsAlive() || !g.activeSelf_ || g.deferred_) return;
        fn(g);
        // Indexed, with the size read on each pass, because an iterator would not survive fn
        // adding a child.
        for (size_t i = 0; i < g.children_.size(); ++i) walk(*g.children_[i]);
    };
    Runtime& rt = Runtime::Get();
    for (Scene* s : {&rt.activeScene(), &rt.keptScene()})
        for (size_t i = 0; i < s->roots_.size(); ++i) walk(*s->roots_[i]);
}

Ref<GameObject> GameObject::Find(const std::string& n) {
    // A path "a/b" names a root and then children.
    auto slash = n.find('/');
    Ref<GameObject> found;
    if (slash == std::string::npos) {
        ForEachActive([&](GameObject& g) {
            // The walk has no early exit, so testing found is what keeps the first match.
            if (!found && g.name == n) found = Ref<GameObject>(g);
        });
        return found;
    }
    // For "ui/panel/ok" the head is "ui", and "panel/ok" is looked up from that root's transform.
    std::string head = n.substr(0, slash);
    ForEachActive([&](GameObject& g) {
        if (found || g.parent_ || g.name != head) return;
        // The walk vouches only for the root, so the target is checked as well; if it is inactive,
        // the search goes on to the next root of that name.
        if (Transform* t = g.transform().Find(n.substr(slash + 1)))
            if (t->gameObject().activeInHierarchy()) found = Ref<GameObject>(t->gameObject());
    });
    return found;
}

Ref<GameObject> GameObject::FindWithTag(const std::string& t) {
    Ref<GameObject> found;
    ForEachActive([&](GameObject& g) {
        if (!found && g.tag == t) found = Ref<GameObject>(g);
    });
    return found;
}

std::vector<Ref<GameObject>> GameObject::FindGameObjectsWithTag(const std::string& t) {
    std::vector<Ref<GameObject>> out;
    ForEachActive([&](GameObject& g) {
        if (g.tag == t) out.emplace_back(g);
    });
    return out;
}

// Climbs to the root first, so passing a child keeps its ancestors and siblings too.
void DontDestroyOnLoad(GameObject& obj) {
    GameObject* root = &obj;
    while (root->parentObject()) root = root->parentObject();
    Runtime& rt = Runtime::Get();
    if (root->scene() == &rt.keptScene()) return;
    auto owned = rt.Release(*root);
    rt.Adopt(std::move(owned), rt.keptScene());
}

}  // namespace engine
