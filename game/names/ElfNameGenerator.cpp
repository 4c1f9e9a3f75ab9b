/*
 * Sets up the elf definition with two entries of the same shape: a joined prefix and suffix, a
 * space, then a surname, each pointing at parts in the shared ElfNames table.
 */
#include "game/names/ElfNameGenerator.h"

#include "game/names/ElfNames.h"

namespace game::RandomGenerator::Scripts::FantasyNameGenerators {

ElfNameGenerator::ElfNameGenerator() {
    SetName("Elf");
    SetSupportedTypes({std::string(ToString(Gender::Neutral))});
    std::vector<DefinitionFormat> formats;
    // The entries pair opposite kinds; swapping the suffix pointers would join consonant to
    // consonant and vowel to vowel.
    formats.emplace_back(
        "Forename Surname",
        std::vector<DefinitionFormat::Entry>{
            {"{0}{1} {2}",
             {&ElfNames::ForenamePrefixConsonant(), &ElfNames::ForenameSuffixVowel(), &ElfNames::Surname()}},
            {"{0}{1} {2}",
             {&ElfNames::ForenamePrefixVowel(), &ElfNames::ForenameSuffixConsonant(),
              &ElfNames::Surname()}}});
    SetDefinitionFormats(std::move(formats));
}

}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators
