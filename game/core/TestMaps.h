#pragma once
// TestMaps: the developer level jump. A level index typed into `input` becomes the saved current
// level, and the normal chain is rebuilt around it. It sits on a panel that only the developer
// keys can show.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class InputField;
}  // namespace engine

namespace game {

class TestMaps : public engine::Behaviour {
  public:
    static void RegisterType();

    // Jumps to the typed level index. Only whole numbers from 0 to kMaxLevel are taken: any
    // other text changes nothing, so a typo cannot ask the chain for templates that do not exist
    // or write a nonsense level into the saved progress.
    void SetTest();

    static constexpr int kMaxLevel = 9999;

    engine::Ref<engine::InputField> input;
};

}  // namespace game
