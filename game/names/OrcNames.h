#pragma once
// OrcNames: the parts of the orc names: a male or female forename, the surname prefix ("gro" for
// the male list, "gra" for the female one) and the surname. Built once, on first use, and shared
// by every OrcNameGenerator.
#include "game/names/PartDefinition.h"

namespace game::RandomGenerator::Scripts::FantasyNameGenerators {

class OrcNames {
  public:
    static PartDefinition& Forename();
    static PartDefinition& SurnamePrefix();
    static PartDefinition& Surname();

  private:
    struct Table;
    static Table& Get();
};

}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators
