/*
 * Defines one dwarf name style from a forename table of its own and the surname tables shared
 * through DwarfNames. The constructor only stores pointers to these parts, and words are drawn
 * later by Generate.
 */
#include "game/names/DwarfDeepstoneNameGenerator.h"

#include "game/names/DwarfNames.h"
#include "game/names/GeneratedFantasyWords.h"
#include "game/names/PartTables.h"

namespace game::RandomGenerator::Scripts::FantasyNameGenerators {

PartDefinition& DwarfDeepstoneNameGenerator::s_forename() {
    static PartDefinition forename(
        {{std::string(ToString(Gender::Neutral)), Words(generated::kDwarfForenames)}}, Mode::MarkovOrItem, 12,
        MarkovMode::Word, 2);
    // The static initialiser runs once, so the part is registered for clearing a single time
    // however often this is called.
    static const bool hooked = [] {
        ClearGeneratorsOnReset({&forename});
        return true;
    }();
    (void)hooked;
    return forename;
}

DwarfDeepstoneNameGenerator::DwarfDeepstoneNameGenerator() {
    SetName("Dwarf (Deepstone)");
    SetSupportedTypes({std::string(ToString(Gender::Neutral))});
    std::vector<DefinitionFormat> formats;
    // Parts 1 and 2 join without a space, so both entries give a two-word name.
    formats.emplace_back(
        "Forename Surname",
        std::vector<DefinitionFormat::Entry>{
            {"{0} {1}{2}", {&s_forename(), &DwarfNames::PrefixAdjective(), &DwarfNames::SuffixNoun()}},
            {"{0} {1}{2}", {&s_forename(), &DwarfNames::PrefixNoun(), &DwarfNames::SuffixAdjective()}}});
    SetDefinitionFormats(std::move(formats));
}

}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators
