#pragma once
// MenuUI: the home screen. Until the screens arrive, it shows and hides its object and writes
// each operation to the debug log.
#include "engine/core/Behaviour.h"

namespace game {

class MenuUI : public engine::Behaviour {
  public:
    static void RegisterType();

    void Appear(bool isShowMain);
    void DisAppear(bool isShowBanner);
    void ChangeLevelText();
};

}  // namespace game
