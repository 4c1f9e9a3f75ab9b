#pragma once
// MaskObject: draws the listed objects after the transparent ones (render queue 3002) so that they
// show through see-through surfaces; each gets its own material copy, the shared one untouched.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class MaskObject : public engine::Behaviour {
  public:
    static void RegisterType();

    static constexpr int kMaskedQueue = 3002;

    void Start() override;

    // Objects with a mesh renderer; others are passed over.
    std::vector<engine::Ref<engine::GameObject>> ObjMasked;
};

}  // namespace game
