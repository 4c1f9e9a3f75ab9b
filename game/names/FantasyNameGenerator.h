#pragma once
// FantasyNameGenerator: the sample that shows a name of any of the four definitions, after its
// label and ": ", in the case the lists store it. A scene binds its GenerateName to its controls.
//
// `text` stands for its text widget: the shown text, which the dump reports. The engine has no
// text widget yet; when it has, the field becomes a reference to one set with the scene.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/names/Definition.h"
#include "game/names/IRandom.h"
#include "game/names/OrderedDictionary.h"

namespace game::RandomGenerator::Sample::Scripts {

class FantasyNameGenerator : public engine::Behaviour {
  public:
    static void RegisterType();

    std::string text;

    // Fills the definitions: "Dwarf (Deepstone)", "Elf", "Human", "Orc".
    FantasyNameGenerator();

    // The random source, from the clock (or the run's --seed), before the first frame.
    void Start() override;

    // Shows "label: name" for a known label; an unknown label changes nothing.
    void GenerateName(const std::string& generator);

  private:
    std::shared_ptr<RandomGenerator::Scripts::IRandom> m_random;
    RandomGenerator::Scripts::OrderedDictionary<std::string,
                                                std::shared_ptr<RandomGenerator::Scripts::Definition>>
        m_definitions;
};

}  // namespace game::RandomGenerator::Sample::Scripts
