#pragma once
// MenuUI: the home screen. Until the screens arrive, it shows and hides its object, shows the
// level label and writes each operation to the debug log.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class MenuUI : public engine::Behaviour {
  public:
    static void RegisterType();

    // Shows the screen with its level label refreshed.
    void Appear(bool isShowMain);
    void DisAppear(bool isShowBanner);
    // The label reads `level` followed by the saved current level + 1.
    void ChangeLevelText();

    engine::Ref<engine::Text> txtLevel;
    std::string level = "LEVEL ";
};

}  // namespace game
