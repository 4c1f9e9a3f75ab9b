#pragma once
// NamePreview: shows in a test scene what the banana mode's rivals would be called, until the
// banana mode is there to ask. When it starts it initialises the name facade as the start-up data
// root does, asks it for `count` names as the banana set-up does for its rivals, and has the
// sample component show one name of each of `labels`. Everything lands in reflected fields, so a
// headless run's dump shows the names.
//
// The sample must start first (place it before this object in the scene).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/names/FantasyNameGenerator.h"

namespace game {

class NamePreview : public engine::Behaviour {
  public:
    static void RegisterType();

    int count = 5;
    engine::Ref<RandomGenerator::Sample::Scripts::FantasyNameGenerator> sample;
    std::vector<std::string> labels;
    // Filled when the preview starts.
    std::vector<std::string> names;
    std::vector<std::string> sampleTexts;

    void Start() override;
};

}  // namespace game
