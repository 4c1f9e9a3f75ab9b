#pragma once
// DataManager: the data root. It lives on a kept object of the start-up scene with references to
// every saved-record manager, the name generator and the loading curtain, and brings them up once
// per run in a fixed order when the remote configuration's first attempt has ended (the start-up
// scene calls Init). Its LateAwake keeps its own object and the curtain's canvas across the hand-
// over to the game scene, where everything reaches the managers through their static instances.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/SingletonAbstract.h"

namespace game {

class DataBallManager;
class DataCurrencyManager;
class DataGameManager;
class DataPackOfferAdsManager;
class DataProcessRewardMananger;
class DataRandomLevelManager;
class DataSpinManager;
class DataUserManager;
class DataWorldmapManager;
class FreeCoinDataManager;
class LoadingControl;
class NameGenerator;

class DataManager : public SingletonAbstract<DataManager> {
  public:
    static void RegisterType();

    void LateAwake() override;
    void LateStart() override {}

    // The curtain, then every manager, each to completion, with a debug line per step: bags,
    // progress (which draws from the bags), user, free coins, offers, spin (which reads the remote
    // wheel settings), reward track, currency, names, balls, worlds. A reference the scene left
    // empty is an error in the log and its step is skipped.
    void Init();

    // Set with the scene, in declaration order.
    engine::Ref<engine::GameObject> objCanvas;
    engine::Ref<DataRandomLevelManager> dataRandomLevelManager;
    engine::Ref<DataGameManager> dataGameManager;
    engine::Ref<DataUserManager> dataUserManager;
    engine::Ref<FreeCoinDataManager> freeCoinDataManager;
    engine::Ref<DataBallManager> dataBallManager;
    engine::Ref<DataWorldmapManager> dataWorldmapManager;
    engine::Ref<DataPackOfferAdsManager> dataPackOfferAdsManager;
    engine::Ref<DataSpinManager> dataSpinManager;
    engine::Ref<DataProcessRewardMananger> dataProcessRewardMananger;
    engine::Ref<DataCurrencyManager> dataCurrencyManager;
    engine::Ref<NameGenerator> nameGenerator;
    engine::Ref<LoadingControl> loadingControl;
};

}  // namespace game
