/*
 * Finds each data manager through its static Instance, creates the missing ones and initialises
 * them on wake. The random level bags and the progress record count as ready once an instance
 * exists, while the other eight go through BringUp and are judged by their IsInitialized flag.
 */
#include "game/core/GameBootstrap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/core/DataBallManager.h"
#include "game/core/DataCurrencyManager.h"
#include "game/core/DataGameManager.h"
#include "game/core/DataPackOfferAdsManager.h"
#include "game/core/DataProcessRewardMananger.h"
#include "game/core/DataRandomLevelManager.h"
#include "game/core/DataSpinManager.h"
#include "game/core/DataUserManager.h"
#include "game/core/DataWorldmapManager.h"
#include "game/core/FreeCoinDataManager.h"

namespace game {

namespace {

// Initialises the scene's manager of type M (one of its own when the scene has none) unless it
// was initialised already.
template <class M>
void BringUp(const char* name) {
    auto manager = M::Instance();
    if (!manager) manager = engine::GameObject::Create(name)->template AddComponent<M>();
    if (manager->IsInitialized()) return;
    // Init runs before the flag is set, so a later BringUp of the same manager returns early. A
    // manager that the scene already carries but that is not yet initialised also takes this path.
    manager->Init();
    manager->SetIsInitialized(true);
}

}  // namespace

void GameBootstrap::RegisterType() {
    engine::Registry::Register<GameBootstrap>("GameBootstrap");
}

void GameBootstrap::Awake() {
    // Records brought up elsewhere are left as they are.
    if (!DataRandomLevelManager::Instance())
        engine::GameObject::Create("DataRandomLevelManager")->AddComponent<DataRandomLevelManager>()->Init();
    // Tested separately, so an existing progress record is kept even when the bags had to be
    // created.
    if (!DataGameManager::Instance())
        engine::GameObject::Create("DataGameManager")->AddComponent<DataGameManager>()->Init();
    BringUp<DataUserManager>("DataUserManager");
    BringUp<FreeCoinDataManager>("FreeCoinDataManager");
    BringUp<DataPackOfferAdsManager>("DataPackOfferAdsManager");
    BringUp<DataSpinManager>("DataSpinManager");
    BringUp<DataProcessRewardMananger>("DataProcessRewardMananger");
    BringUp<DataCurrencyManager>("DataCurrencyManager");
    BringUp<DataBallManager>("DataBallManager");
    BringUp<DataWorldmapManager>("DataWorldmapManager");
}

}  // namespace game
