#pragma once
// HumanNameGenerator: "Forename Surname" as a forename, a space and a surname of a prefix and a
// suffix written together ("Aaron Amberarrow").
#include "game/names/Definition.h"

namespace game::RandomGenerator::Scripts::FantasyNameGenerators {

class HumanNameGenerator : public Definition {
  public:
    HumanNameGenerator();
};

}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators
