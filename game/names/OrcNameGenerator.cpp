/*
 * Describes an orc name as a single pattern over the three shared orc parts.
 */
#include "game/names/OrcNameGenerator.h"

#include "game/names/OrcNames.h"

namespace game::RandomGenerator::Scripts::FantasyNameGenerators {

OrcNameGenerator::OrcNameGenerator() {
    SetName("Orc");
    SetSupportedTypes({std::string(ToString(Gender::Neutral))});
    std::vector<DefinitionFormat> formats;
    // The placeholders number the parts in list order. The pointers stay valid because the parts
    // are function-local statics.
    formats.emplace_back(
        "Forename Surname",
        std::vector<DefinitionFormat::Entry>{
            {"{0} {1}-{2}", {&OrcNames::Forename(), &OrcNames::SurnamePrefix(), &OrcNames::Surname()}}});
    SetDefinitionFormats(std::move(formats));
}

}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators
