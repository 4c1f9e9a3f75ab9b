#include "game/core/GameBootstrap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/core/DataGameManager.h"
#include "game/core/DataRandomLevelManager.h"

namespace game {

void GameBootstrap::RegisterType() {
    engine::Registry::Register<GameBootstrap>("GameBootstrap");
}

void GameBootstrap::Awake() {
    // Records brought up elsewhere are left as they are.
    if (!DataRandomLevelManager::Instance())
        engine::GameObject::Create("DataRandomLevelManager")->AddComponent<DataRandomLevelManager>()->Init();
    if (!DataGameManager::Instance())
        engine::GameObject::Create("DataGameManager")->AddComponent<DataGameManager>()->Init();
}

}  // namespace game
