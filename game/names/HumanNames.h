#pragma once
// HumanNames: the parts of a human name and their four stored word lists (male and female
// forenames, surname prefixes and suffixes). Built once, on first use, and shared by every
// HumanNameGenerator, so they share the generator caches too.
#include "game/names/PartDefinition.h"

namespace game::RandomGenerator::Scripts::FantasyNameGenerators {

class HumanNames {
  public:
    // "Male" then "Female"; a word or a chain word, by a draw on every call.
    static PartDefinition& Forename();
    static PartDefinition& SurnamePrefix();
    static PartDefinition& SurnameSuffix();

  private:
    struct Table;
    static Table& Get();
};

}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators
