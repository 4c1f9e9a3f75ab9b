#pragma once
// IngameUI: the in-play screen container. Until the screens arrive, it shows and hides its
// object, writes each operation to the debug log, opens the result stand-in one second after the
// end of a level (a tenth of a second in the banana mode), opens the out-of-lives stand-in, and
// its quit button leaves the run for the home screen behind the loading overlay.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class EndGameControl;
class RefillUI;

class IngameUI : public engine::Behaviour {
  public:
    static void RegisterType();

    // The container and its display shown.
    void Appear(bool isReset);
    void DisAppear();
    void CallEndGame();
    // The delayed step of CallEndGame.
    void OpenEndGame();
    // The display hidden and the out-of-lives dialog open.
    void CallRefill();
    // The quit button: the ball stopped, the run left behind the overlay (the level built afresh,
    // or the mode left for the normal chain), the home screen when it lifts; the progress and
    // currency records saved. The run's coins are not paid.
    void QuitPause();

    engine::Ref<EndGameControl> endGameControl;
    engine::Ref<RefillUI> refillUI;
};

}  // namespace game
