#pragma once
// IngameUI: the in-play screen container. Until the screens arrive, it shows and hides its
// object and writes each operation to the debug log.
#include "engine/core/Behaviour.h"

namespace game {

class IngameUI : public engine::Behaviour {
  public:
    static void RegisterType();

    void Appear(bool isReset);
    void DisAppear();
    void CallEndGame();
};

}  // namespace game
