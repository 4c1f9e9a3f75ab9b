#pragma once
// IngameUI: the in-play screen container. Until the screens arrive, it shows and hides its
// object, writes each operation to the debug log and, at the end of a level, opens the result
// stand-in one second later.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class EndGameControl;

class IngameUI : public engine::Behaviour {
  public:
    static void RegisterType();

    void Appear(bool isReset);
    void DisAppear();
    void CallEndGame();
    // The delayed step of CallEndGame.
    void OpenEndGame();

    engine::Ref<EndGameControl> endGameControl;
};

}  // namespace game
