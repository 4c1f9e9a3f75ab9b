#pragma once
// GameManager: the scene singleton that builds the course the ball rolls on and holds the play
// mode. In the normal mode the course is a chain of three level pieces (previous, current, next)
// joined by finish gates, shifted one level on after every won level; the other modes build one
// piece. It turns a level index into its packaged template, composes the random levels past the
// designed ones from three pieces, preloads the next template, enters the menu when the scene
// starts and starts play. It owns every piece, gate and portal it makes and destroys them itself.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "game/core/GameType.h"
#include "game/core/SingletonAbstract.h"
#include "game/core/StructMapRnd.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace game {

class BallBehaviour;
class BallGiro;
class BananaModeMananger;
class FinishGate;
class FinishPortal;
class LevelMapControl;
class NormalLevelControl;
class OrbitCamera;
class RacingControl;
class TutorialRecordControl;

class GameManager : public SingletonAbstract<GameManager> {
  public:
    static void RegisterType();

    void LateAwake() override {}
    void LateStart() override {}
    // The scene start: the selected world's sky, an empty coin-effect pool, the course of the
    // current mode and the home screen.
    void Start() override;
    // The banana clock.
    void Update() override;

    // Builds the course of gameType and enters the menu. The slots of the previous course must
    // have been emptied. `isCheckStart` opens the home screen; `isMinimapEnd` glides the ball to
    // the current level's mini-map return point and removes its mini-map portals.
    void Init(bool isCheckStart, bool isMinimapEnd);
    // The template of a level index, instantiated and unplaced: a designed level, every fourth a
    // bonus map; on a mini map always the mini map idsRnd. None when the path names nothing.
    engine::Ref<LevelMapControl> CreateLevel(int index);
    engine::Ref<LevelMapControl> CreateLevelMiniMap(int index);
    // A random level: its bonus map, or a new root holding the start, middle and end pieces
    // joined end to start, with the anchors and element lists of the three. None for an empty
    // description or when a piece cannot be had.
    engine::Ref<LevelMapControl> CreateNewLevel(const StructMapRnd& str);
    // After a won level (the progress already advanced): the previous level and gate go, the rest
    // moves one slot back, a new next level and gate are built at the far end.
    void CallReShow();
    // The current level's elements start, then the current gate's finish trigger is armed.
    void SetCurrentGateAndLevel();
    // Load templates ahead without instantiating them; the resources cache keeps them until the
    // next unload of unused assets.
    void LoadNextLevel();
    void LoadLevel(int index);
    void LoadNewLevel(const StructMapRnd& str);
    int GetLevelMapCount() const { return countLevelNormal; }
    // The developer level jump: the normal chain rebuilt around the current level index.
    void InitTest();
    void PoolFinishGate(engine::Transform* /*trs*/) {}

    // The home screen's Play: game music, appState game, the run starts, the level and its gate
    // are armed, then the mode's own start (the progress bar in normal and random levels).
    void BtnPlay();
    // Mode switches behind the loading overlay: at 0.3 s `ac1`, the course gone and the target
    // mode's course built, in the menu; at 3.6 s `ac2`, then play starts. Either action may be none.
    void ChangeToRace(engine::Action ac1, engine::Action ac2);
    // The clock is set to 30 s at once and starts behind the curtain.
    void ChangeToBanana(engine::Action ac1, engine::Action ac2);
    void ChangeToSuperBonus(engine::Action ac1, engine::Action ac2);
    void ChangeToRNDMap(engine::Action ac1, engine::Action ac2);
    void ChangeToMiniMap(engine::Action ac1, engine::Action ac2);
    // Back from a mini map: the finish portal goes too, and the normal chain is rebuilt with the
    // ball gliding to the current level's mini-map return point.
    void ChangeToNormalMap(engine::Action ac1, engine::Action ac2);
    // Returns to the normal chain: the mode is normal at once; at 0.3 s behind the overlay the
    // mode's course goes and the normal chain is built with the home screen.
    void CallBackFromRace();
    // Also empties the banana count at once.
    void CallBackFromBanana();
    void CallBackFromSuperBonus();
    // Random maps and mini maps; the selected world's sky comes back at once.
    void CallBackFromRndMap();
    // The out-of-lives restart: the run's coins emptied and the current level built afresh where
    // it stood, the ball moving again at its start at once. The caller arms it after.
    void ResetGame();
    // The pause screen's quit, run behind the overlay: the normal level is built afresh, any other
    // mode returns to the normal chain; the ball waits at the start in the menu.
    void CallQuitOnPause();
    // The banana clock from 30 s without a change of mode (for recording runs).
    void ChangeToRaceRec();
    // The in-play screens close and the mode's result flow starts; normal and random levels stop
    // their progress bar.
    void CallEndGame();
    void AddBanana();
    // Snow over the gate-to-gate stretches of the normal chain in the snowy worlds (1 and 5).
    void ChangeSnow();
    void ActiveSnow();
    void DeActiveSnow();
    // The current level's checkpoints refresh their prizes (after a checkpoint is taken and after
    // a life is spent on a respawn).
    void CallCheckBall();
    // The current level's checkpoints show the newly selected ball (the ball shop closing).
    void CallChangeBall();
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

    // The resource path of a level index as CreateLevel outside a mini map uses it.
    std::string LevelPath(int index) const;

    int Coin() const { return coin; }
    void SetCoin(int v) { coin = v; }
    GameType GetGameType() const { return gameType; }
    void SetGameType(GameType v) { gameType = v; }
    int IdsRnd() const { return idsRnd; }
    void SetIdsRnd(int v) { idsRnd = v; }
    int CountBanana() const { return countBanana; }
    void SetCountBanana(int v) { countBanana = v; }

    // Designed levels of the normal sequence; from this index on, levels are random.
    int countLevelNormal = 84;
    // Resource path formats; {0} is the template number in at least three digits.
    std::string nameNormalLevel = "Level/NormalLevel/{0}_v01";
    int countMiniMaps = 31;
    std::string nameMiniMaplLevel = "Level/MiniMap/{0}_v01";
    // Bonus maps used as every fourth level.
    int countBonusNormal = 7;
    std::string nameBonuslLevel = "Level/LevelRnd/bonus/bonus_{0}_v01";
    int countRacingLevel = 8;
    std::string nameRacingLevel = "Level/Racing/race_{0}_v01";
    int countBananaLevel = 4;
    std::string nameBananaLevel = "Level/Banana/Bananas_{0}_v01";
    int countSuperBonusMap = 9;
    std::string nameSuperBonusLevel = "Level/SuperBonus/sbl_{0}_v01";
    // Gate of the chain, finish portal of a mini map, gate at a mini map's entry.
    engine::TemplateRef objFinishGate;
    engine::TemplateRef objFinishGateMiniMap;
    engine::TemplateRef objCurrentGateMiniMap;
    engine::Ref<LevelMapControl> previousLevel;
    engine::Ref<LevelMapControl> currentLevel;
    engine::Ref<LevelMapControl> nextLevel1;
    // Behind the current level, at its end, at the next level's end.
    engine::Ref<FinishGate> previousGate;
    engine::Ref<FinishGate> currentGate;
    engine::Ref<FinishGate> nextGate1;
    engine::Ref<FinishPortal> finishPortal;
    engine::Ref<BallBehaviour> ballBehaviour;
    engine::Ref<BallGiro> ballGiro;
    engine::Ref<OrbitCamera> orbitCamera;
    GameType gameType = GameType::normal;
    // The mini map or random designed level drawn.
    int idsRnd = 0;
    // Coins of the current run.
    int coin = 0;
    int countBanana = 0;
    float timeBanana = 0.0f;
    bool isCooldownTimeBanana = false;
    engine::Ref<NormalLevelControl> normalLevelControl;
    engine::Ref<RacingControl> racingControl;
    engine::Ref<BananaModeMananger> bananaModeMananger;
    // The coin pickup effect and its pool (each effect deactivates itself when done).
    engine::TemplateRef objFxCoin;
    std::vector<engine::Ref<engine::GameObject>> listCoinFX;
    engine::Ref<TutorialRecordControl> tutorialRecordControl;
    // Snow emitters; the first two are placed over the chain.
    std::vector<engine::Ref<engine::ParticleSystem>> parSnow;

  private:
    // The common form of the six switches.
    void ChangeTo(GameType target, engine::Action ac1, engine::Action ac2);
    // The current level of the chain built anew on the previous gate (the mini map that is being
    // played, else the level of the saved index).
    void RebuildCurrentLevel();
    // The scene's sky: the selected world's.
    void SetWorldSky();
    // The common form of the four returns: the mode normal and the banana clock stopped at once,
    // then behind the curtain `clear` (the mode's own course and data), menu music and state, the
    // normal chain and the home screen.
    void CallBackWith(std::function<void()> clear);
    // The normal chain for DataGameManager's current level, every element standing on the one
    // before it (an element whose base could not be built is left out).
    void BuildNormalChain();
    // Level j of the normal chain around the current level i: designed, or from the stored
    // random window.
    engine::Ref<LevelMapControl> NormalLevel(int j, int i);
    // The instance of a level template; none (logged) when the path names nothing readable.
    engine::Ref<LevelMapControl> InstantiateLevel(const std::string& path);
    // A new gate (or portal) from `t`, standing on the end anchor of `piece` (the origin when
    // none is given).
    engine::Ref<FinishGate> MakeGate(const engine::TemplateRef& t, bool isLock, LevelMapControl* piece);
    engine::Ref<FinishPortal> MakePortal(const engine::TemplateRef& t, LevelMapControl* piece);
    // The single-piece course of racing, rnd_level and super_bonus: an entry gate at the origin,
    // the piece on it, an open gate at its end.
    void BuildBetweenGates(const std::string& path);
    // Stops the ball and puts it at the current level's start.
    void PutBallAtStart();
    // The visual ball dressed in the pooled parts of the selected ball.
    void DressBall();
    void PlaceSnow(size_t index, const FinishGate& from, const FinishGate& to);
    // Normal and random levels show the progress bar.
    bool TracksProgress() const;
};

}  // namespace game
