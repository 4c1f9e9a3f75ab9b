#pragma once
// RacingControl: the race against five rival balls. The rivals arrive later; until then it is a
// component on its scene object whose operations write one debug line each.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace game {

class RacingControl : public engine::Behaviour {
  public:
    static void RegisterType();

    // Places the rivals at `trs` on map `indexMap_`.
    void Init(engine::Transform* trs, int indexMap_);
    void Play();
    // Removes the rivals with the mode's data.
    void ClearData();
};

}  // namespace game
