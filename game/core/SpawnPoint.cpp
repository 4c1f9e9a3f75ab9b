/*
 * Keeps one shared reference to the start marker and its scene object, and moves that object on
 * request. Init fills both references on first need by finding or creating the object, and the
 * getters and setters call it first. The references and the level-start flag sit in StaticState,
 * so a runtime reset clears them together.
 */
#include "game/core/SpawnPoint.h"

#include "engine/core/Registry.h"
#include "game/core/StaticState.h"

namespace game {

namespace {

struct SpawnPointState {
    engine::Ref<SpawnPoint> instance;
    engine::Ref<engine::GameObject> parentObject;
    bool isLevelStart = false;
};

SpawnPointState& S() {
    return StaticState<SpawnPointState>();
}

}  // namespace

void SpawnPoint::RegisterType() {
    engine::Registry::Register<SpawnPoint>("SpawnPoint");
}

void SpawnPoint::Init() {
    SpawnPointState& s = S();
    if (s.instance) return;
    if (auto found = engine::GameObject::Find("SpawnPoint")) {
        // A marker without the component is searched for again at every call.
        s.parentObject = found;
        s.instance = found->GetComponent<SpawnPoint>();
        return;
    }
    s.parentObject = engine::GameObject::Create("SpawnPoint");
    s.instance = s.parentObject->AddComponent<SpawnPoint>();
}

engine::Ref<SpawnPoint> SpawnPoint::GetInstance() {
    Init();
    return S().instance;
}

engine::Ref<engine::GameObject> SpawnPoint::GetGameObject() {
    Init();
    return S().parentObject;
}

void SpawnPoint::SetPosition(const engine::math::Vec3& pos, bool isAtLevelStart) {
    Init();
    if (S().parentObject) S().parentObject->transform().setPosition(pos);
    S().isLevelStart = isAtLevelStart;
}

void SpawnPoint::SetRotation(const engine::math::Quat& rot) {
    Init();
    if (S().parentObject) S().parentObject->transform().setRotation(rot);
}

// Does not run Init, so reading or writing the flag never creates a marker in the scene.
bool& SpawnPoint::isLevelStart() {
    return S().isLevelStart;
}

}  // namespace game
