#pragma once
// TutorialRecordControl: the developer recording panel. While its object is shown, the finish
// presses its record toggle and deaths in normal play need no lives. The recorder arrives later;
// the toggle writes one debug line.
#include "engine/core/Behaviour.h"

namespace game {

class TutorialRecordControl : public engine::Behaviour {
  public:
    static void RegisterType();

    void OnRec();
};

}  // namespace game
