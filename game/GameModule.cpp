#include "game/GameModule.h"

#include "game/core/DataConstant.h"
#include "game/core/DataGameManager.h"
#include "game/core/DataRandomLevelManager.h"
#include "game/core/RunReporter.h"

namespace game {

void RegisterComponents() {
    RunReporter::RegisterType();
    DataConstant::RegisterType();
    DataGameManager::RegisterType();
    DataRandomLevelManager::RegisterType();
}

}  // namespace game
