#pragma once
// LevelMapControl: one playable course piece, on the root of its object tree. It knows where the
// ball starts, where the piece ends (the gate that closes it stands 2.5 back from that anchor and
// the next piece begins on it), where a skip lands once every checkpoint is taken and where the
// ball comes back after a mini map, and it lists its self-running elements by kind. It does nothing
// by itself: the level chain places it, makes it the current level, forwards ball changes and
// checkpoint refreshes to it and removes it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/PieceList.h"

namespace game {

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

class LevelMapControl : public engine::Behaviour {
  public:
    static void RegisterType();

    // Stands the piece 2.5 ahead of `trs` (the gate before it), turned like it, so that its origin
    // lands on the previous piece's end anchor; at the origin unturned without one. Then sets up
    // its portals.
    void Init(engine::Transform* trs);
    // Starts the piece's elements: debris, checkpoints, hammers, moving platforms, hinged
    // platforms, see-saws, boulder and projectile launchers, in that order. Trampolines, vanishing
    // platforms and portals act without it.
    void SetCurrentLevel();
    // Gives the checkpoints' borrowed ball models back, then destroys the piece.
    void CallDestroy();
    void ChangeBall();
    void CheckBall();
    // The skip target: the first checkpoint in course order not yet taken, else posPosEndCheckPoint.
    engine::Ref<engine::Transform> GetPosNextPoint() const;
    // posMiniMap when set, else posStart.
    engine::Ref<engine::Transform> GetPosMiniMap() const;
    // Removes the portals that lead into a mini map.
    void CallDestroyPortal();

    const engine::Ref<engine::Transform>& PosStart() const { return posStart; }
    void SetPosStart(const engine::Ref<engine::Transform>& v) { posStart = v; }
    const engine::Ref<engine::Transform>& PosEnd() const { return posEnd; }
    void SetPosEnd(const engine::Ref<engine::Transform>& v) { posEnd = v; }
    const engine::Ref<engine::Transform>& PosPosEndCheckPoint() const { return posPosEndCheckPoint; }
    void SetPosPosEndCheckPoint(const engine::Ref<engine::Transform>& v) { posPosEndCheckPoint = v; }
    const engine::Ref<engine::Transform>& PosMiniMap() const { return posMiniMap; }
    void SetPosMiniMap(const engine::Ref<engine::Transform>& v) { posMiniMap = v; }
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
    const PieceList<PortalEnviroment>& PortalEnviroments() const { return portalEnviroment; }
    void SetPortalEnviroments(const PieceList<PortalEnviroment>& v) { portalEnviroment = v; }

    // Where the ball is put when the piece becomes the current level.
    engine::Ref<engine::Transform> posStart;
    engine::Ref<engine::Transform> posEnd;
    engine::Ref<engine::Transform> posPosEndCheckPoint;
    // May be empty.
    engine::Ref<engine::Transform> posMiniMap;
    PieceList<DestroyFollowVelocity> destroyFollowVelocities;
    // In the order the course reaches them.
    PieceList<ObjectCheckPoint> objectCheckPoints;
    PieceList<HammerControl> hammerControls;
    PieceList<MoveingPlatform> moveingPlatforms;
    PieceList<PlatformHinge> platformHinges;
    PieceList<PlatformBalance> platformBalances;
    PieceList<RollingBallSpawner> rollingBallSpawners;
    PieceList<BulletBallSpawner2> bulletBallSpawner2s;
    PieceList<Trampoline> trampolines;
    PieceList<PlatformTemporary> platformTemporaries;
    PieceList<PortalEnviroment> portalEnviroment;
};

}  // namespace game
