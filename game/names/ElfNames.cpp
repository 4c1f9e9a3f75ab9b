/*
 * Holds the five elf name parts in one table that Get() builds on the first accessor call and
 * keeps for the rest of the run. The accessors return references into that table, so a change made
 * to a part through one reference shows through the others.
 */
#include "game/names/ElfNames.h"

#include "game/names/GeneratedFantasyWords.h"
#include "game/names/PartTables.h"

namespace game::RandomGenerator::Scripts::FantasyNameGenerators {

namespace {
// Files one word list under "Neutral", the same key ElfNameGenerator sets as its supported type.
PartDefinition Neutral(std::span<const std::string_view> words, Mode mode, int maxLength) {
    return PartDefinition({{std::string(ToString(Gender::Neutral)), Words(words)}}, mode, maxLength,
                          MarkovMode::Word, 2);
}
}  // namespace

struct ElfNames::Table {
    PartDefinition forenamePrefixConsonant = Neutral(generated::kElfForenamePrefixConsonants, Mode::Item, 10);
    PartDefinition forenamePrefixVowel = Neutral(generated::kElfForenamePrefixVowels, Mode::Item, 10);
    PartDefinition forenameSuffixVowel = Neutral(generated::kElfForenameSuffixVowels, Mode::Item, 10);
    PartDefinition forenameSuffixConsonant = Neutral(generated::kElfForenameSuffixConsonants, Mode::Item, 10);
    // The one elf part that may come from a chain; the forename pieces stay stored words, which
    // keeps their joining letters as listed.
    PartDefinition surname = Neutral(generated::kElfSurnames, Mode::MarkovOrItem, 12);
};

ElfNames::Table& ElfNames::Get() {
    static Table table;
    // Runs once, after table is built; a part added to Table has to be added to this list too.
    static const bool hooked = [] {
        ClearGeneratorsOnReset({&table.forenamePrefixConsonant, &table.forenamePrefixVowel,
                                &table.forenameSuffixVowel, &table.forenameSuffixConsonant, &table.surname});
        return true;
    }();
    (void)hooked;
    return table;
}

PartDefinition& ElfNames::ForenamePrefixConsonant() {
    return Get().forenamePrefixConsonant;
}

PartDefinition& ElfNames::ForenamePrefixVowel() {
    return Get().forenamePrefixVowel;
}

PartDefinition& ElfNames::ForenameSuffixVowel() {
    return Get().forenameSuffixVowel;
}

PartDefinition& ElfNames::ForenameSuffixConsonant() {
    return Get().forenameSuffixConsonant;
}

PartDefinition& ElfNames::Surname() {
    return Get().surname;
}

}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators
