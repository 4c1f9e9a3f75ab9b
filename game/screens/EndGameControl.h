#pragma once
// EndGameControl: the result screen that ends a level. Until the result screens arrive it is a
// stand-in for all of them: it shows itself, and its one button, BtnContinue, pays out the run and
// goes on by mode. In the normal mode that is the result's award (the run's coins added to the
// saved coins, the level advanced and saved, the next template loaded ahead, the run's coins
// cleared) and the shift of the chain, which reopens the home screen. A random map and the
// super-bonus level pay the run's coins, save and return to the normal chain; a race and a banana
// run return without paying. A mini map has no result and it only closes.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class EndGameControl : public engine::Behaviour {
  public:
    static void RegisterType();

    void Appear();
    void BtnContinue();

    // The in-play container, hidden when the screen closes.
    engine::Ref<engine::GameObject> objInGameeUI;
};

}  // namespace game
