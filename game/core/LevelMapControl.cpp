/*
 * Passes each call for a course piece on to the elements it lists, kind by kind, through
 * ForEachLive. Init places the piece and sets up its portals, SetCurrentLevel later starts the
 * elements, and CallDestroy winds some of them down before the whole object goes. In between, ball
 * changes and refreshes reach the checkpoints, whose taken flags also decide where a skip lands.
 */
#include "game/core/LevelMapControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/math/Rotation.h"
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

// The registered names are strings of their own: renaming a member in C++ leaves them as they are,
// and portalEnviroment is singular here although its accessors are plural.
void LevelMapControl::RegisterType() {
    using L = LevelMapControl;
    engine::Registry::Register<L>("LevelMapControl")
        .Field("posStart", &L::posStart)
        .Field("posEnd", &L::posEnd)
        .Field("posPosEndCheckPoint", &L::posPosEndCheckPoint)
        .Field("posMiniMap", &L::posMiniMap)
        .Field("destroyFollowVelocities", &L::destroyFollowVelocities)
        .Field("objectCheckPoints", &L::objectCheckPoints)
        .Field("hammerControls", &L::hammerControls)
        .Field("moveingPlatforms", &L::moveingPlatforms)
        .Field("platformHinges", &L::platformHinges)
        .Field("platformBalances", &L::platformBalances)
        .Field("rollingBallSpawners", &L::rollingBallSpawners)
        .Field("bulletBallSpawner2s", &L::bulletBallSpawner2s)
        .Field("trampolines", &L::trampolines)
        .Field("platformTemporaries", &L::platformTemporaries)
        .Field("portalEnviroment", &L::portalEnviroment)
        .Method("SetCurrentLevel", &L::SetCurrentLevel)
        .Method("CallDestroy", &L::CallDestroy)
        .Method("ChangeBall", &L::ChangeBall)
        .Method("CheckBall", &L::CheckBall)
        .Method("CallDestroyPortal", &L::CallDestroyPortal);
}

// With a gate at (0, 0, 10) whose forward is (0, 0, 1), the piece lands at (0, 0, 12.5) with the
// gate's rotation.
void LevelMapControl::Init(engine::Transform* trs) {
    engine::Transform& t = transform();
    if (!trs) {
        t.SetPositionAndRotation(engine::math::Vec3(0.0f), engine::math::IdentityQuat());
    } else {
        // Forward is read after the turn, so it is the gate's own.
        t.setRotation(trs->rotation());
        t.setPosition(trs->position() + 2.5f * t.forward());
    }
    // Portals are set up after the placement, so they find the piece where it will stand, and
    // before the piece becomes the current level.
    ForEachLive(portalEnviroment, [](PortalEnviroment& p) { p.Init(); });
}

// Reaches eight of the eleven lists, each kind through its own start call. No record is kept of
// having run, so a second call would start every listed element again.
void LevelMapControl::SetCurrentLevel() {
    ForEachLive(destroyFollowVelocities, [](DestroyFollowVelocity& d) { d.Init(); });
    ForEachLive(objectCheckPoints, [](ObjectCheckPoint& c) { c.Init(); });
    ForEachLive(hammerControls, [](HammerControl& h) { h.CallStart(); });
    ForEachLive(moveingPlatforms, [](MoveingPlatform& m) { m.CallStart(); });
    ForEachLive(platformHinges, [](PlatformHinge& h) { h.OnLevelReady(); });
    ForEachLive(platformBalances, [](PlatformBalance& b) { b.Init(); });
    ForEachLive(rollingBallSpawners, [](RollingBallSpawner& s) { s.Init(); });
    ForEachLive(bulletBallSpawner2s, [](BulletBallSpawner2& s) { s.Init(); });
}

void LevelMapControl::CallDestroy() {
    // The prize models belong to the ball pool: they must be off the checkpoints before the
    // piece's tree goes, or they would die with it while the pool still lists them.
    ForEachLive(objectCheckPoints, [](ObjectCheckPoint& c) { c.CallDestroy(); });
    // Hammers and moving platforms get their own teardown call while their objects still exist;
    // the other kinds, checkpoints aside, get none.
    ForEachLive(hammerControls, [](HammerControl& h) { h.CallDestroy(); });
    ForEachLive(moveingPlatforms, [](MoveingPlatform& m) { m.CallDestroy(); });
    engine::Object::Destroy(gameObject());
}

// Goes to every live checkpoint, taken or not; what a taken one does with it is left to the
// checkpoint.
void LevelMapControl::ChangeBall() {
    ForEachLive(objectCheckPoints, [](ObjectCheckPoint& c) { c.ChangeBall(); });
}

void LevelMapControl::CheckBall() {
    ForEachLive(objectCheckPoints, [](ObjectCheckPoint& c) { c.CheckBall(); });
}

engine::Ref<engine::Transform> LevelMapControl::GetPosNextPoint() const {
    // The first untaken in list order, not the nearest: the list is in course order.
    if (objectCheckPoints)
        for (const engine::Ref<ObjectCheckPoint>& c : *objectCheckPoints)
            if (c && !c->Iscollect()) return engine::Ref<engine::Transform>(c->transform());
    return posPosEndCheckPoint;
}

engine::Ref<engine::Transform> LevelMapControl::GetPosMiniMap() const {
    return posMiniMap ? posMiniMap : posStart;
}

void LevelMapControl::CallDestroyPortal() {
    ForEachLive(portalEnviroment, [](PortalEnviroment& p) { p.DestroyPortal(); });
}

}  // namespace game
