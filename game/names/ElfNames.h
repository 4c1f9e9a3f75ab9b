#pragma once
// ElfNames: the parts of the elf names. A forename joins a prefix ending in a consonant to a
// suffix starting with a vowel, or a prefix ending in a vowel to one starting with a consonant.
// Built once, on first use, and shared by every ElfNameGenerator.
#include "game/names/PartDefinition.h"

namespace game::RandomGenerator::Scripts::FantasyNameGenerators {

class ElfNames {
  public:
    static PartDefinition& ForenamePrefixConsonant();
    static PartDefinition& ForenamePrefixVowel();
    static PartDefinition& ForenameSuffixVowel();
    static PartDefinition& ForenameSuffixConsonant();
    static PartDefinition& Surname();

  private:
    struct Table;
    static Table& Get();
};

}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators
