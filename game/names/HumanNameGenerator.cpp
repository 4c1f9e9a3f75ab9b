/*
 * Sets up the human definition with a single entry: part 0 is the forename, and parts 1 and 2 form
 * the surname with nothing between them, as "amber" and "arrow" do.
 */
#include "game/names/HumanNameGenerator.h"

#include "game/names/HumanNames.h"

namespace game::RandomGenerator::Scripts::FantasyNameGenerators {

HumanNameGenerator::HumanNameGenerator() {
    SetName("Human");
    SetSupportedTypes({std::string(ToString(Gender::Neutral))});
    std::vector<DefinitionFormat> formats;
    formats.emplace_back(
        "Forename Surname",
        std::vector<DefinitionFormat::Entry>{
            {"{0} {1}{2}",
             {&HumanNames::Forename(), &HumanNames::SurnamePrefix(), &HumanNames::SurnameSuffix()}}});
    SetDefinitionFormats(std::move(formats));
}

}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators
