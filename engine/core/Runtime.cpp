#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/time/MainThread.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
size_t g_failures = 0;
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
std::vector<std::function<bool(const Component&)>>& MemoryHolds() {
    static std::vector<std::function<bool(const Component&)>> holds;
    return holds;
}
}  // namespace

Runtime& Runtime::Get() {
    static Runtime rt;
    return rt;
}

Runtime::Runtime() : kept_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

Scene& Runtime::activeScene() {
    if (!active_) active_ = &CreateScene("Untitled", -1);
    return *active_;
}

Scene& Runtime::CreateScene(const std::string& name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(name, buildIndex));
    return *scenes_.back();
}

void Runtime::UnloadScene(Scene& s) {
    for (GameObject* root : s.GetRootGameObjects()) Object::Destroy(root);
    RunDestruction();
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &s; });
    if (active_ == &s) active_ = nullptr;
    if (it != scenes_.end()) scenes_.erase(it);
    FreeUnheld(false);  // what the scene's own systems held went with them
}

void Runtime::Guard(const Object& who, const char* callback, const std::function<void()>& fn) {
    Guard(&who, callback, fn);
}

void Runtime::Guard(const Object* who, const char* callback, const std::function<void()>& fn) {
    auto where = [&] { return who ? who->DebugName() + " " + callback : std::string(callback); };
    try {
        fn();
    } catch (const MissingReference& e) {
        ++g_failures;
        log::Error("MissingReference in {}: {}", where(), e.what());
    } catch (const std::exception& e) {
        ++g_failures;
        log::Error("Exception in {}: {}", where(), e.what());
    }
}

namespace detail {
void GuardEventHandler(const Object* receiver, const std::function<void()>& fn) {
    Runtime::Guard(receiver, "event handler", fn);
}
}  // namespace detail

size_t Runtime::failures() {
    return g_failures;
}

void Runtime::Register(Behaviour& b) {
    behaviours_.push_back({&b, b.controlBlock()});
}

void Runtime::QueueStart(Behaviour& b) {
    if (!b.started_) pendingStart_.push_back({&b, b.controlBlock()});
}

void Runtime::FlushStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Entry> batch;
        batch.swap(pendingStart_);
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Entry& a, const Entry& b) { return a.cb->id < b.cb->id; });
        for (Entry& e : batch) {
            if (!e.cb->alive) continue;
            Behaviour& b = *e.b;
            if (b.started_ || !b.enabled_ || !b.gameObject().activeInHierarchy()) continue;
            b.started_ = true;
            Guard(b, "Start", [&b] { b.Start(); });
        }
    }
}

template <class F>
void Runtime::ForStarted(const char* name, F&& call) {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry e = behaviours_[i];
        if (!e.cb->alive) continue;
        Behaviour& b = *e.b;
        if (!b.started_ || !b.enabled_ || !b.gameObject().activeInHierarchy()) continue;
        // Called straight rather than through Guard's std::function, as this runs for every
        // behaviour three times a frame; a failure is still reported by Guard, rethrown there.
        try {
            call(b);
        } catch (const std::exception&) {
            Guard(b, name, [] { throw; });
        }
    }
}

void Runtime::RunFixedUpdate() {
    ForStarted("FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
}
void Runtime::RunUpdate() {
    ForStarted("Update", [](Behaviour& b) { b.Update(); });
}
void Runtime::RunLateUpdate() {
    ForStarted("LateUpdate", [](Behaviour& b) { b.LateUpdate(); });
}

void Runtime::ForEachBehaviour(const std::function<void(Behaviour&)>& fn) {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry e = behaviours_[i];
        if (e.cb->alive) fn(*e.b);
    }
}

void Runtime::BroadcastPause(bool paused) {
    ForEachBehaviour([&](Behaviour& b) {
        if (b.awoken_ && b.gameObject().activeInHierarchy())
            Guard(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); });
    });
}

void Runtime::BroadcastFocus(bool focused) {
    ForEachBehaviour([&](Behaviour& b) {
        if (b.awoken_ && b.gameObject().activeInHierarchy())
            Guard(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(focused); });
    });
}

void Runtime::EnableBehaviour(Behaviour& b) {
    if (b.enableCalled_) return;
    b.enableCalled_ = true;
    Guard(b, "OnEnable", [&b] { b.OnEnable(); });
    QueueStart(b);
}

void Runtime::DisableBehaviour(Behaviour& b) {
    if (!b.enableCalled_) return;
    b.enableCalled_ = false;
    Guard(b, "OnDisable", [&b] { b.OnDisable(); });
}

namespace {
// The components or children of an object as they stand now, by Ref: a callback may add, move,
// reorder or destroy them while the list is walked.
template <class T>
std::vector<Ref<T>> Snapshot(const std::vector<std::unique_ptr<T>>& list) {
    std::vector<Ref<T>> out;
    out.reserve(list.size());
    for (const auto& p : list) out.emplace_back(*p);
    return out;
}
}  // namespace

void Runtime::Activate(GameObject& g) {
    // Depth-first, parent before children; each component's Awake then OnEnable. A callback may
    // deactivate, destroy, move or reorder what follows, so the walk goes over a snapshot and
    // checks activity before every step. A child that moved elsewhere still wakes if it is
    // active where it went (SetParent wakes nothing when activity does not change).
    if (!g.activeInHierarchy()) return;
    for (const Ref<Component>& ref : Snapshot(g.components_)) {
        Component* c = ref.get();
        if (!c) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            if (!b->awoken_) {
                b->awoken_ = true;
                Guard(*b, "Awake", [b] { b->Awake(); });
            }
            if (b->IsAlive() && b->enabled_ && b->gameObject().activeInHierarchy()) EnableBehaviour(*b);
        }
        if (ref.controlBlock()->object) c->RefreshLive();
        if (!g.activeInHierarchy()) return;
    }
    for (const Ref<GameObject>& ref : Snapshot(g.children_)) {
        if (GameObject* ch = ref.get(); ch && ch->activeInHierarchy()) Activate(*ch);
        if (!g.activeInHierarchy()) return;
    }
}

void Runtime::Deactivate(GameObject& g) {
    // Children first; one that a callback moved under an active parent stays active.
    for (const Ref<GameObject>& ref : Snapshot(g.children_)) {
        GameObject* ch = ref.get();
        if (ch && ch->activeSelf_ && !ch->activeInHierarchy()) Deactivate(*ch);
    }
    for (const Ref<Component>& ref : Snapshot(g.components_)) {
        Component* c = ref.get();  // a destroyed one already left its systems
        if (!c) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            Scheduler::OnDeactivated(*b);  // routines end with the object's activity; invokes go on
            if (b->IsAlive()) DisableBehaviour(*b);
        }
        c->RefreshLive();
    }
}

void Runtime::QueueDestroy(Object& o) {
    // Absent at once: the object, its components and its whole subtree.
    std::function<void(GameObject&)> markTree = [&](GameObject& g) {
        g.MarkDead();
        for (auto& c : g.components_) {
            c->MarkDead();
            c->RefreshLive();
        }
        for (auto& ch : g.children_) markTree(*ch);
    };
    if (auto* g = dynamic_cast<GameObject*>(&o)) {
        markTree(*g);
    } else {
        o.MarkDead();
        if (auto* c = dynamic_cast<Component*>(&o)) c->RefreshLive();
    }
    destroyQueue_.push_back(o.controlBlock());
}

void Runtime::BehaviourDestroyCallbacks(Behaviour& b) {
    // Once each: a child (or a component) destroyed before its parent in one frame is visited
    // again with the parent's tree.
    if (b.destroyCalled_) return;
    b.destroyCalled_ = true;
    if (b.enableCalled_) {
        b.enableCalled_ = false;
        Guard(b, "OnDisable", [&b] { b.OnDisable(); });
    }
    if (b.awoken_) Guard(b, "OnDestroy", [&b] { b.OnDestroy(); });
}

void Runtime::DestroyCallbacks(GameObject& g) {
    for (size_t i = 0; i < g.components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(g.components_[i].get())) BehaviourDestroyCallbacks(*b);
    for (size_t i = 0; i < g.children_.size(); ++i) DestroyCallbacks(*g.children_[i]);
}

bool Runtime::Held(const Component& c) const {
    for (auto& holds : MemoryHolds())
        if (holds(c)) return true;
    return false;
}

bool Runtime::HeldTree(GameObject& g) const {
    if (MemoryHolds().empty()) return false;
    for (auto& c : g.components_)
        if (Held(*c)) return true;
    // A component held on its own still names this object as its owner.
    for (auto& c : heldComponents_)
        for (GameObject* o = c->owner_; o; o = o->parent_)
            if (o == &g) return true;
    for (auto& ch : g.children_)
        if (HeldTree(*ch)) return true;
    return false;
}

void Runtime::Free(Object& o) {
    if (auto* g = dynamic_cast<GameObject*>(&o)) {
        std::unique_ptr<GameObject> owned = Release(*g);
        if (HeldTree(*g)) {
            g->parent_ = nullptr;  // out of every scene; its parent may go first
            heldObjects_.push_back(std::move(owned));
        }
        return;
    }
    auto* c = dynamic_cast<Component*>(&o);
    if (!c) return;
    auto& list = c->owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    if (Held(*c)) heldComponents_.push_back(std::move(owned));
}

void Runtime::FreeUnheld(bool all) {
    // Components before the objects they may name as their owner.
    std::erase_if(heldComponents_, [&](const std::unique_ptr<Component>& c) { return all || !Held(*c); });
    std::erase_if(heldObjects_, [&](const std::unique_ptr<GameObject>& g) { return all || !HeldTree(*g); });
}

void Runtime::RunDestruction() {
    while (!destroyQueue_.empty()) {
        std::vector<std::shared_ptr<ControlBlock>> batch;
        batch.swap(destroyQueue_);
        for (auto& cb : batch) {
            if (!cb->object) continue;
            if (auto* g = dynamic_cast<GameObject*>(cb->object))
                DestroyCallbacks(*g);
            else if (auto* b = dynamic_cast<Behaviour*>(cb->object))
                BehaviourDestroyCallbacks(*b);
        }
        Scheduler::OnDestruction();  // coroutine frames of the dead go before their objects' memory
        for (auto& cb : batch)
            if (cb->object) Free(*cb->object);
    }
    if (!heldComponents_.empty() || !heldObjects_.empty()) FreeUnheld(false);
    auto dead = [](const Entry& e) { return e.cb->object == nullptr; };
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), dead), behaviours_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead),
                        pendingStart_.end());
}

void Runtime::Adopt(std::unique_ptr<GameObject> root, Scene& s) {
    root->parent_ = nullptr;
    root->scene_ = &s;
    s.roots_.push_back(std::move(root));
}

std::unique_ptr<GameObject> Runtime::Release(GameObject& g) {
    auto& list = g.parent_ ? g.parent_->children_ : g.scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &g; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    g.scene_ = nullptr;
    return owned;
}

void Runtime::Reset() {
    for (auto& s : scenes_)
        for (GameObject* root : s->GetRootGameObjects()) Object::Destroy(root);
    for (GameObject* root : kept_->GetRootGameObjects()) Object::Destroy(root);
    RunDestruction();
    FreeUnheld(true);
    scenes_.clear();
    kept_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    active_ = nullptr;
    behaviours_.clear();
    pendingStart_.clear();
    destroyQueue_.clear();
    for (auto& hook : ResetHooks()) hook();
    Object::ResetIds();
    Time::Reset();
    MainThread::Clear();
    g_failures = 0;
}

void Runtime::AddResetHook(std::function<void()> hook) {
    ResetHooks().push_back(std::move(hook));
}

void Runtime::AddMemoryHold(std::function<bool(const Component&)> holds) {
    MemoryHolds().push_back(std::move(holds));
}

}  // namespace engine
