#include "game/core/LevelMapControl.h"

#include "engine/core/Registry.h"
#include "game/core/ObjectCheckPoint.h"

namespace game {

void LevelMapControl::RegisterType() {
    engine::Registry::Register<LevelMapControl>("LevelMapControl")
        .Field("posStart", &LevelMapControl::posStart)
        .Field("posEnd", &LevelMapControl::posEnd)
        .Field("posPosEndCheckPoint", &LevelMapControl::posPosEndCheckPoint)
        .Field("posMiniMap", &LevelMapControl::posMiniMap)
        .Field("objectCheckPoints", &LevelMapControl::objectCheckPoints);
}

engine::Ref<engine::Transform> LevelMapControl::GetPosMiniMap() const {
    return posMiniMap ? posMiniMap : posStart;
}

}  // namespace game
