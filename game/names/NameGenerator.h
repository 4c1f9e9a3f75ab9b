#pragma once
// NameGenerator: the game's way to ask for a display name (the banana mode's rivals). Init once at
// start-up (the data root does), then GenerateName as often as needed.
#include <memory>
#include <string>

#include "game/core/SingletonAbstract.h"
#include "game/names/Definition.h"
#include "game/names/IRandom.h"

namespace game {

class NameGenerator : public SingletonAbstract<NameGenerator> {
  public:
    static void RegisterType();

    void LateAwake() override {}
    void LateStart() override {}

    // A fresh random source (from the clock, or the run's --seed) and the human definition.
    void Init();
    // The same with a given source (tests script theirs).
    void Init(std::shared_ptr<RandomGenerator::Scripts::IRandom> random);
    // "Forename Surname": lower-cased, then title-cased by the current culture (a Turkish culture
    // gives a dotted capital I). Before Init there is nothing to draw from: an error is logged and
    // the name is empty.
    std::string GenerateName();

  private:
    std::shared_ptr<RandomGenerator::Scripts::IRandom> m_random;
    std::unique_ptr<RandomGenerator::Scripts::Definition> m_definitions;
};

}  // namespace game
