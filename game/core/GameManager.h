#pragma once
// GameManager: the scene singleton that holds the course and the play mode. The level chain that
// builds and shifts the course arrives later; for now the scene sets the current course piece and
// the gate that ends it. When the scene starts the manager puts the ball at the piece's start and
// enters the menu; Play starts the run and arms the piece and its gate.
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "game/core/GameType.h"
#include "game/core/SingletonAbstract.h"

namespace game {

class BallBehaviour;
class BallGiro;
class FinishGate;
class FinishPortal;
class LevelMapControl;
class NormalLevelControl;
class OrbitCamera;

class GameManager : public SingletonAbstract<GameManager> {
  public:
    static void RegisterType();

    void LateAwake() override {}
    void LateStart() override {}
    void Start() override;

    // The home screen's Play: game music, appState game, the run starts, the level and its gate
    // are armed; in normal and random levels the progress bar starts.
    void BtnPlay();
    // The current level's elements start (its obstacles and checkpoints), then the current gate's
    // finish trigger is armed. At every Play and at the restart after running out of lives.
    void SetCurrentGateAndLevel();
    // The current level's checkpoints refresh their prizes (after a checkpoint is taken and after
    // a life is spent on a respawn).
    void CallCheckBall();
    // The current level's checkpoints show the newly selected ball (the ball shop closing).
    void CallChangeBall();
    // The in-play screens close and the result flow starts; normal and random levels stop their
    // progress bar.
    void CallEndGame();
    void AddBanana();
    // A free coin effect, activated: the first inactive one of the pool, else a new one appended.
    // None when every effect is busy and no effect template can be had (logged when its path
    // names nothing).
    engine::Ref<engine::GameObject> PoolFXCoin();
    // Where a rival glides at the finish: 4.5 along the current level's end anchor, 0.5 up.
    engine::math::Vec3 GetFinishPos() const;
    // Straight-line distance from `trs` to the current gate, else to the finish portal; 0 with
    // neither.
    float GetDistanceToFinish(const engine::Transform& trs) const;
    // The current level's skip target and mini-map return point; none without a current level.
    engine::Ref<engine::Transform> GetPosNextPoint() const;
    engine::Ref<engine::Transform> GetPosMiniMap() const;

    GameType GetGameType() const { return gameType; }
    int Coin() const { return coin; }
    void SetCoin(int v) { coin = v; }

    engine::Ref<LevelMapControl> currentLevel;
    engine::Ref<FinishGate> currentGate;
    engine::Ref<FinishPortal> finishPortal;
    engine::Ref<BallBehaviour> ballBehaviour;
    engine::Ref<BallGiro> ballGiro;
    engine::Ref<OrbitCamera> orbitCamera;
    GameType gameType = GameType::normal;
    int idsRnd = 0;
    // Coins of the current run.
    int coin = 0;
    int countBanana = 0;
    engine::Ref<NormalLevelControl> normalLevelControl;
    // The coin pickup effect and its pool (each effect deactivates itself when done).
    engine::TemplateRef objFxCoin;
    std::vector<engine::Ref<engine::GameObject>> listCoinFX;

  private:
    // Music, menu state, the ball stopped at the level start and shown, the menu framing,
    // ReadyToStart and the home screen.
    void EnterMenu();
    // The visual ball dressed in the pooled parts of the selected ball.
    void DressBall();
    // Normal and random levels show the progress bar.
    bool TracksProgress() const;
};

}  // namespace game
