/*
 * Declares a plain data component: four anchors and eleven element lists, each a public field with
 * a getter and a setter that do nothing beyond reading or assigning it. Values flow one way, from
 * the piece's fields through the getters into a LevelMapControl, which then does the starting,
 * refreshing and removing. Nothing here checks that an anchor is set or a list is filled, so that
 * falls to the reader.
 */
#pragma once
// MiniLevel: the description on the root of a start, middle or end piece of a random level: the
// anchors and element lists of a course piece, which the level chain reads to fill the composed
// level's LevelMapControl. It has no behaviour.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/PieceList.h"

namespace game {

// Names alone are enough for the lists below, which keeps the element headers out of every file
// that includes this one; the .cpp includes them in full.
class BulletBallSpawner2;
class DestroyFollowVelocity;
class HammerControl;
class MoveingPlatform;
class ObjectCheckPoint;
class PlatformBalance;
class PlatformHinge;
class PlatformTemporary;
class PortalEnviroment;
class RollingBallSpawner;
class Trampoline;

class MiniLevel : public engine::Behaviour {
  public:
    static void RegisterType();

    // The getters return references to the fields, so they show later changes and must not be kept
    // beyond the component's life.
    const engine::Ref<engine::Transform>& PosStart() const { return posStart; }
    void SetPosStart(const engine::Ref<engine::Transform>& v) { posStart = v; }
    const engine::Ref<engine::Transform>& PosEnd() const { return posEnd; }
    void SetPosEnd(const engine::Ref<engine::Transform>& v) { posEnd = v; }
    const engine::Ref<engine::Transform>& PosPosEndCheckPoint() const { return posPosEndCheckPoint; }
    void SetPosPosEndCheckPoint(const engine::Ref<engine::Transform>& v) { posPosEndCheckPoint = v; }
    // The counterpart in LevelMapControl is called PosMiniMap, without the doubled Pos.
    const engine::Ref<engine::Transform>& PosPosMiniMap() const { return posPosMiniMap; }
    void SetPosPosMiniMap(const engine::Ref<engine::Transform>& v) { posPosMiniMap = v; }
    // A list can be absent as well as empty: LevelMapControl tests this same list type before
    // looping over it, and direct readers need the same test.
    const PieceList<DestroyFollowVelocity>& DestroyFollowVelocities() const {
        return destroyFollowVelocities;
    }
    void SetDestroyFollowVelocities(const PieceList<DestroyFollowVelocity>& v) {
        destroyFollowVelocities = v;
    }
    const PieceList<ObjectCheckPoint>& ObjectCheckPoints() const { return objectCheckPoints; }
    void SetObjectCheckPoints(const PieceList<ObjectCheckPoint>& v) { objectCheckPoints = v; }
    const PieceList<HammerControl>& HammerControls() const { return hammerControls; }
    void SetHammerControls(const PieceList<HammerControl>& v) { hammerControls = v; }
    const PieceList<MoveingPlatform>& MoveingPlatforms() const { return moveingPlatforms; }
    void SetMoveingPlatforms(const PieceList<MoveingPlatform>& v) { moveingPlatforms = v; }
    const PieceList<PlatformHinge>& PlatformHinges() const { return platformHinges; }
    void SetPlatformHinges(const PieceList<PlatformHinge>& v) { platformHinges = v; }
    const PieceList<PlatformBalance>& PlatformBalances() const { return platformBalances; }
    void SetPlatformBalances(const PieceList<PlatformBalance>& v) { platformBalances = v; }
    const PieceList<RollingBallSpawner>& RollingBallSpawners() const { return rollingBallSpawners; }
    void SetRollingBallSpawners(const PieceList<RollingBallSpawner>& v) { rollingBallSpawners = v; }
    const PieceList<BulletBallSpawner2>& BulletBallSpawner2s() const { return bulletBallSpawner2s; }
    void SetBulletBallSpawner2s(const PieceList<BulletBallSpawner2>& v) { bulletBallSpawner2s = v; }
    const PieceList<Trampoline>& Trampolines() const { return trampolines; }
    void SetTrampolines(const PieceList<Trampoline>& v) { trampolines = v; }
    const PieceList<PlatformTemporary>& PlatformTemporaries() const { return platformTemporaries; }
    void SetPlatformTemporaries(const PieceList<PlatformTemporary>& v) { platformTemporaries = v; }
    const PieceList<PortalEnviroment>& PortalEnviroments() const { return portalEnviroments; }
    void SetPortalEnviroments(const PieceList<PortalEnviroment>& v) { portalEnviroments = v; }

    engine::Ref<engine::Transform> posStart;
    engine::Ref<engine::Transform> posEnd;
    // In a LevelMapControl this anchor is the skip target once no untaken checkpoint is left.
    engine::Ref<engine::Transform> posPosEndCheckPoint;
    // The mini-map return point of a composed level is its middle piece's.
    engine::Ref<engine::Transform> posPosMiniMap;
    PieceList<DestroyFollowVelocity> destroyFollowVelocities;
    // Order matters: LevelMapControl takes the first untaken entry as the next point, so each
    // piece lists its checkpoints in course order and a combined list has to keep the pieces in
    // course order too.
    PieceList<ObjectCheckPoint> objectCheckPoints;
    PieceList<HammerControl> hammerControls;
    PieceList<MoveingPlatform> moveingPlatforms;
    PieceList<PlatformHinge> platformHinges;
    PieceList<PlatformBalance> platformBalances;
    PieceList<RollingBallSpawner> rollingBallSpawners;
    PieceList<BulletBallSpawner2> bulletBallSpawner2s;
    // LevelMapControl's start pass does not touch this list or the next; they are carried along so
    // that the composed level's description is complete.
    PieceList<Trampoline> trampolines;
    PieceList<PlatformTemporary> platformTemporaries;
    // A composed level takes its portals from its middle piece alone.
    PieceList<PortalEnviroment> portalEnviroments;
};

}  // namespace game
