#include "game/GameModule.h"

#include "engine/core/Registry.h"
#include "game/core/DataConstant.h"
#include "game/core/DataGameManager.h"
#include "game/core/DataRandomLevelManager.h"
#include "game/core/RunReporter.h"
#include "game/names/FantasyNameGenerator.h"
#include "game/names/NameGenerator.h"
#include "game/names/NamePreview.h"

namespace game {

void RegisterComponents() {
    engine::Registry::Register<RunReporter>("RunReporter");
    engine::Registry::Register<DataConstant>("DataConstant");
    engine::Registry::Register<DataGameManager>("DataGameManager")
        .Field("isTest", &DataGameManager::isTest)
        .Field("level", &DataGameManager::level)
        .Method("SetTest", static_cast<void (DataGameManager::*)()>(&DataGameManager::SetTest));
    engine::Registry::Register<DataRandomLevelManager>("DataRandomLevelManager");
    NameGenerator::RegisterType();
    RandomGenerator::Sample::Scripts::FantasyNameGenerator::RegisterType();
    NamePreview::RegisterType();
}

}  // namespace game
