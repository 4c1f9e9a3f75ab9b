#pragma once
// UIControl: the UI root of the game scene, through which play reaches the screens. The screens
// arrive later; until then each operation writes one debug line "UIControl.Op(args)", except
// the hand-overs that play needs: Play (home screen hidden, in-play screen shown, the run
// started), Load, which hands its two actions to the loading overlay, InitStart, which shows the
// plain home screen, and CallEndGame, which hands the end of the level to the in-play screen.
#include <string>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/SingletonAbstract.h"

namespace game {

class GameplayUI;
class IngameUI;
class LoadingUI;
class MenuUI;

class UIControl : public SingletonAbstract<UIControl> {
  public:
    static void RegisterType();

    void LateAwake() override {}
    void LateStart() override {}

    // The loading overlay's sequence: `ac1` behind the curtain at 0.3 s, `ac2` at 3.6 s.
    void Load(engine::Action ac1, engine::Action ac2);
    void InitStart();
    void BtnPlay();
    void CallEndGame();
    void ChangeTextCoinIngame();
    // Returns the floating text object; none until the in-play display exists.
    engine::Ref<engine::GameObject> CreateText(const std::string& val);
    void InitxtBonus(const std::string& v);
    void SetBall(int value);
    void ActiveBtnSkip();
    void CallRefill();
    // Mode entries: behind the overlay the home screen hides and the mode's course is built;
    // when it lifts the in-play screen shows and the run starts.
    void PlayMiniMap();
    void PlayNormalMap();
    void PlaySuperBonus();
    void PlayRace();
    void PlayBananaMode();
    void PlayRndMap();
    // Shows the in-play screen.
    void AppearUIGameplay();

    engine::Ref<GameplayUI> gameplayUI;
    engine::Ref<MenuUI> menuUI;
    engine::Ref<IngameUI> ingameUI;
    engine::Ref<LoadingUI> loadingUI;
    // True while a level runs.
    bool isPlaying = false;

  private:
    // The two actions every mode entry hands its switch.
    engine::Action HideHome();
    engine::Action ShowIngame();
};

}  // namespace game
