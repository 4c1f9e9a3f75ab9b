#pragma once
// GameManager: the scene singleton that holds the course and the play mode. The level chain that
// builds and shifts the course arrives later; for now the scene sets the current course piece and
// the gate that ends it. When the scene starts the manager puts the ball at the piece's start and
// enters the menu; Play starts the run and arms the piece and its gate.
#include "engine/core/Ref.h"
#include "game/core/GameType.h"
#include "game/core/SingletonAbstract.h"

namespace game {

class BallBehaviour;
class BallGiro;
class FinishGate;
class LevelMapControl;
class OrbitCamera;

class GameManager : public SingletonAbstract<GameManager> {
  public:
    static void RegisterType();

    void LateAwake() override {}
    void LateStart() override {}
    void Start() override;

    // The home screen's Play: game music, appState game, the run starts, the level and its gate
    // are armed.
    void BtnPlay();
    // The current level's elements start (its obstacles and checkpoints), then the current gate's
    // finish trigger is armed. At every Play and at the restart after running out of lives.
    void SetCurrentGateAndLevel();
    // The level's checkpoints refresh their prizes; there are no prize models yet.
    void CallCheckBall() {}
    void CallEndGame();
    void AddBanana();

    GameType GetGameType() const { return gameType; }
    int Coin() const { return coin; }
    void SetCoin(int v) { coin = v; }

    engine::Ref<LevelMapControl> currentLevel;
    engine::Ref<FinishGate> currentGate;
    engine::Ref<BallBehaviour> ballBehaviour;
    engine::Ref<BallGiro> ballGiro;
    engine::Ref<OrbitCamera> orbitCamera;
    GameType gameType = GameType::normal;
    int idsRnd = 0;
    // Coins of the current run.
    int coin = 0;
    int countBanana = 0;

  private:
    // Music, menu state, the ball stopped at the level start and shown, the menu framing,
    // ReadyToStart and the home screen.
    void EnterMenu();
    // The visual ball dressed in the pooled parts of the selected ball.
    void DressBall();
};

}  // namespace game
