#include "game/GameModule.h"

#include "game/core/DataConstant.h"
#include "game/core/DataGameManager.h"
#include "game/core/DataRandomLevelManager.h"
#include "game/core/RunReporter.h"
#include "game/names/FantasyNameGenerator.h"
#include "game/names/NameGenerator.h"
#include "game/names/NamePreview.h"

namespace game {

void RegisterComponents() {
    RunReporter::RegisterType();
    DataConstant::RegisterType();
    DataGameManager::RegisterType();
    DataRandomLevelManager::RegisterType();
    NameGenerator::RegisterType();
    RandomGenerator::Sample::Scripts::FantasyNameGenerator::RegisterType();
    NamePreview::RegisterType();
}

}  // namespace game
