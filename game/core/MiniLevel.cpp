/*
 * Registers the anchors and element lists of a random-level piece by name; there is no other code,
 * as the component only carries data.
 */
#include "game/core/MiniLevel.h"

#include "engine/core/Registry.h"
#include "game/core/ObjectCheckPoint.h"
#include "game/play/BulletBallSpawner2.h"
#include "game/play/DestroyFollowVelocity.h"
#include "game/play/HammerControl.h"
#include "game/play/MoveingPlatform.h"
#include "game/play/PlatformBalance.h"
#include "game/play/PlatformHinge.h"
#include "game/play/PlatformTemporary.h"
#include "game/play/PortalEnviroment.h"
#include "game/play/RollingBallSpawner.h"
#include "game/play/Trampoline.h"

namespace game {

// The fields parallel those of LevelMapControl, but two names differ: posPosMiniMap stands for
// posMiniMap there, and portalEnviroments for portalEnviroment. Code or data moved between the two
// has to map them. A new element list needs an entry here as well as its field and accessors, and
// no methods are registered because the type has none to call by name.
void MiniLevel::RegisterType() {
    using M = MiniLevel;
    engine::Registry::Register<M>("MiniLevel")
        .Field("posStart", &M::posStart)
        .Field("posEnd", &M::posEnd)
        .Field("posPosEndCheckPoint", &M::posPosEndCheckPoint)
        .Field("posPosMiniMap", &M::posPosMiniMap)
        .Field("destroyFollowVelocities", &M::destroyFollowVelocities)
        .Field("objectCheckPoints", &M::objectCheckPoints)
        .Field("hammerControls", &M::hammerControls)
        .Field("moveingPlatforms", &M::moveingPlatforms)
        .Field("platformHinges", &M::platformHinges)
        .Field("platformBalances", &M::platformBalances)
        .Field("rollingBallSpawners", &M::rollingBallSpawners)
        .Field("bulletBallSpawner2s", &M::bulletBallSpawner2s)
        .Field("trampolines", &M::trampolines)
        .Field("platformTemporaries", &M::platformTemporaries)
        .Field("portalEnviroments", &M::portalEnviroments);
}

}  // namespace game
