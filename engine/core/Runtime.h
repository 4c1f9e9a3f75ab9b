#pragma once
// Runtime: the engine's object world: scenes, the kept objects, the behaviours in creation
// order, pending Starts and the destruction queue. One per process; Reset() starts it clean.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

namespace engine {

class GameObject;

class Runtime {
  public:
    static Runtime& Get();

    Scene& activeScene();
    Scene& keptScene() { return *kept_; }
    Scene& CreateScene(const std::string& name, int buildIndex);
    void SetActiveScene(Scene& s) { active_ = &s; }
    // Destroys every object of a scene at once (callbacks included) and removes it.
    void UnloadScene(Scene& s);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }

    // Behaviour phases. Each calls started, enabled behaviours of active objects in creation order.
    void FlushStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void BroadcastPause(bool paused);
    void BroadcastFocus(bool focused);
    // Visits every live behaviour (alive, whatever its switch) in creation order.
    void ForEachBehaviour(const std::function<void(Behaviour&)>& fn);

    // End-of-frame destruction: OnDisable/OnDestroy of what was destroyed, then its memory.
    void RunDestruction();
    bool HasPendingDestruction() const { return !destroyQueue_.empty(); }

    // Runs one engine callback; a MissingReference or other exception is logged with the
    // object, component and callback, and the loop goes on.
    static void Guard(const Object& who, const char* callback, const std::function<void()>& fn);
    // The same for a callback whose receiver may be absent (an unbound action, a delivery):
    // logged as "Exception in <callback>: ..." then.
    static void Guard(const Object* who, const char* callback, const std::function<void()>& fn);
    // Number of callback failures logged so far (tests assert it stays 0).
    static size_t failures();

    // Destroys everything, clears scenes and creation ids, runs every reset hook.
    void Reset();
    static void AddResetHook(std::function<void()> hook);

    // A system that still has to name a destroyed component after the destruction phase (a
    // contact partner's Exit, due at the next contact phase) answers true for it here: its
    // memory and its object's then stay (dead, out of every scene) until the first destruction
    // phase at which no hold answers true any more.
    static void AddMemoryHold(std::function<bool(const Component&)> holds);

    // Internal, used by GameObject, Component and Behaviour.
    void Register(Behaviour& b);
    void QueueStart(Behaviour& b);
    void QueueDestroy(Object& o);
    void Activate(GameObject& g);    // tree became active in hierarchy
    void Deactivate(GameObject& g);  // tree became inactive in hierarchy
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void Adopt(std::unique_ptr<GameObject> root, Scene& s);
    std::unique_ptr<GameObject> Release(GameObject& g);  // takes g out of its owner

  private:
    Runtime();
    struct Entry {
        Behaviour* b;
        std::shared_ptr<ControlBlock> cb;
    };
    template <class F>
    void ForStarted(std::vector<Entry>& pass, const char* name, F&& call);
    void DestroyCallbacks(GameObject& g);
    void BehaviourDestroyCallbacks(Behaviour& b);
    void Free(Object& o);
    bool Held(const Component& c) const;
    bool HeldTree(GameObject& g) const;
    void FreeUnheld(bool all);
    // Drops the entries of behaviours whose memory went.
    void DropFreed();

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> kept_;
    Scene* active_ = nullptr;
    std::vector<Entry> behaviours_;
    // The behaviours whose class has FixedUpdate, Update, LateUpdate: each in creation order.
    std::vector<Entry> fixedUpdates_;
    std::vector<Entry> updates_;
    std::vector<Entry> lateUpdates_;
    std::vector<Entry> pendingStart_;
    std::vector<std::shared_ptr<ControlBlock>> destroyQueue_;
    // Destroyed but still named by a memory hold.
    std::vector<std::unique_ptr<Component>> heldComponents_;
    std::vector<std::unique_ptr<GameObject>> heldObjects_;
};

}  // namespace engine
