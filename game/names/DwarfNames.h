#pragma once
// DwarfNames: the surname parts of the dwarf names, an adjective or a noun before a noun or an
// adjective. Built once, on first use, and shared by every DwarfDeepstoneNameGenerator.
#include "game/names/PartDefinition.h"

namespace game::RandomGenerator::Scripts::FantasyNameGenerators {

class DwarfNames {
  public:
    static PartDefinition& PrefixAdjective();
    static PartDefinition& SuffixNoun();
    static PartDefinition& PrefixNoun();
    static PartDefinition& SuffixAdjective();

  private:
    struct Table;
    static Table& Get();
};

}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators
