/*
 * Brings the data managers up one after another through Step, which logs and runs a single Init.
 * Calls are synchronous, so a manager can use what an earlier step prepared. The order of the
 * lines in Init is therefore part of the behaviour, and a new manager belongs after those it
 * reads.
 */
#include "game/core/DataManager.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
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
#include "game/core/LoadingControl.h"
#include "game/names/NameGenerator.h"

namespace game {

namespace {

// One step of the order: its trace line, then the manager's Init.
template <class M>
void Step(const engine::Ref<M>& manager, const char* name) {
    // A missing reference costs only its own step; the later ones still run.
    if (!manager) {
        engine::log::Error("DataManager.Init: no {} set with the scene; skipped", name);
        return;
    }
    // Logged before the call, so if an Init does not return, the last trace line names it.
    engine::log::DebugText(std::string("DataManager.Init: ") + name + ".Init()");
    manager->Init();
}

}  // namespace

void DataManager::RegisterType() {
    using D = DataManager;
    engine::Registry::Register<D>("DataManager")
        .Field("objCanvas", &D::objCanvas)
        .Field("dataRandomLevelManager", &D::dataRandomLevelManager)
        .Field("dataGameManager", &D::dataGameManager)
        .Field("dataUserManager", &D::dataUserManager)
        .Field("freeCoinDataManager", &D::freeCoinDataManager)
        .Field("dataBallManager", &D::dataBallManager)
        .Field("dataWorldmapManager", &D::dataWorldmapManager)
        .Field("dataPackOfferAdsManager", &D::dataPackOfferAdsManager)
        .Field("dataSpinManager", &D::dataSpinManager)
        .Field("dataProcessRewardMananger", &D::dataProcessRewardMananger)
        .Field("dataCurrencyManager", &D::dataCurrencyManager)
        .Field("nameGenerator", &D::nameGenerator)
        .Field("loadingControl", &D::loadingControl)
        .Method("Init", &D::Init);
}

void DataManager::LateAwake() {
    // The canvas is a separate reference and gets its own call; it has to outlive the scene change
    // along with this object.
    engine::DontDestroyOnLoad(objCanvas);
    engine::DontDestroyOnLoad(gameObject());
}

void DataManager::Init() {
    Step(loadingControl, "LoadingControl");
    // Must stay ahead of DataGameManager, whose Init fills empty window slots by drawing from
    // these bags through the static instance.
    Step(dataRandomLevelManager, "DataRandomLevelManager");
    Step(dataGameManager, "DataGameManager");
    Step(dataUserManager, "DataUserManager");
    Step(freeCoinDataManager, "FreeCoinDataManager");
    Step(dataPackOfferAdsManager, "DataPackOfferAdsManager");
    Step(dataSpinManager, "DataSpinManager");
    Step(dataProcessRewardMananger, "DataProcessRewardMananger");
    Step(dataCurrencyManager, "DataCurrencyManager");
    Step(nameGenerator, "NameGenerator");
    Step(dataBallManager, "DataBallManager");
    Step(dataWorldmapManager, "DataWorldmapManager");
}

}  // namespace game
