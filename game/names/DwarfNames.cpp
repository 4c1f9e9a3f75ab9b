/*
 * Holds the four surname word tables in one static object that is built on first use. Each
 * accessor goes through Get and returns a reference into that object, so definitions can keep the
 * address and share the same parts.
 */
#include "game/names/DwarfNames.h"

#include "game/names/GeneratedFantasyWords.h"
#include "game/names/PartTables.h"

namespace game::RandomGenerator::Scripts::FantasyNameGenerators {

namespace {
// Files the words under the neutral gender alone; just the mode and length differ between tables.
PartDefinition Neutral(std::span<const std::string_view> words, Mode mode, int maxLength) {
    return PartDefinition({{std::string(ToString(Gender::Neutral)), Words(words)}}, mode, maxLength,
                          MarkovMode::Word, 2);
}
}  // namespace

struct DwarfNames::Table {
    PartDefinition prefixAdjective = Neutral(generated::kDwarfPrefixAdjectives, Mode::Item, 10);
    PartDefinition suffixNoun = Neutral(generated::kDwarfSuffixNouns, Mode::Item, 10);
    PartDefinition prefixNoun = Neutral(generated::kDwarfPrefixNouns, Mode::Item, 10);
    PartDefinition suffixAdjective = Neutral(generated::kDwarfSuffixAdjectives, Mode::MarkovOrItem, 12);
};

DwarfNames::Table& DwarfNames::Get() {
    static Table table;
    // Must follow the table, since it registers the addresses of its members; being static, it
    // does so once.
    static const bool hooked = [] {
        ClearGeneratorsOnReset(
            {&table.prefixAdjective, &table.suffixNoun, &table.prefixNoun, &table.suffixAdjective});
        return true;
    }();
    (void)hooked;
    return table;
}

PartDefinition& DwarfNames::PrefixAdjective() {
    return Get().prefixAdjective;
}

PartDefinition& DwarfNames::SuffixNoun() {
    return Get().suffixNoun;
}

PartDefinition& DwarfNames::PrefixNoun() {
    return Get().prefixNoun;
}

PartDefinition& DwarfNames::SuffixAdjective() {
    return Get().suffixAdjective;
}

}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators
