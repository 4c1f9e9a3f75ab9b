#pragma once
// RefillUI: the out-of-lives dialog. Until the dialogs arrive it is a stand-in with its restart
// button alone: the level built afresh from its start, with the lives left at 0.
#include "engine/core/Behaviour.h"

namespace game {

class RefillUI : public engine::Behaviour {
  public:
    static void RegisterType();

    void Appear();
    // The restart button: the in-play display back, the current level rebuilt and armed.
    void Restart();
};

}  // namespace game
