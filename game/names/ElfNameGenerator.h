#pragma once
// ElfNameGenerator: a forename of a prefix and a suffix written together, a space and a surname.
#include "game/names/Definition.h"

namespace game::RandomGenerator::Scripts::FantasyNameGenerators {

class ElfNameGenerator : public Definition {
  public:
    ElfNameGenerator();
};

}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators
