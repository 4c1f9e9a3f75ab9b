#pragma once
// OrcNameGenerator: a forename, a space, the surname prefix, a hyphen and the surname
// ("bagol gro-durbash").
#include "game/names/Definition.h"

namespace game::RandomGenerator::Scripts::FantasyNameGenerators {

class OrcNameGenerator : public Definition {
  public:
    OrcNameGenerator();
};

}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators
