#pragma once
// DwarfDeepstoneNameGenerator: a forename, a space and a surname of an adjective before a noun or
// a noun before an adjective.
#include "game/names/Definition.h"

namespace game::RandomGenerator::Scripts::FantasyNameGenerators {

class DwarfDeepstoneNameGenerator : public Definition {
  public:
    DwarfDeepstoneNameGenerator();

    // The forename part, shared by every dwarf definition.
    static PartDefinition& s_forename();
};

}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators
