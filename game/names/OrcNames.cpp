/*
 * Holds the three orc word parts in one table built on the first access, which also registers
 * their generator caches for clearing on a runtime reset.
 */
#include "game/names/OrcNames.h"

#include "game/names/GeneratedFantasyWords.h"
#include "game/names/PartTables.h"

namespace game::RandomGenerator::Scripts::FantasyNameGenerators {

namespace {
const std::string kMale(ToString(Gender::Male));
const std::string kFemale(ToString(Gender::Female));
}  // namespace

struct OrcNames::Table {
    // Each call draws whether to pick a listed forename whole or to build one from a chain of
    // order 2.
    PartDefinition forename{
        {{kMale, Words(generated::kOrcMaleForenames)}, {kFemale, Words(generated::kOrcFemaleForenames)}},
        Mode::MarkovOrItem,
        10,
        MarkovMode::Word,
        2};
    // With one word per list, the type alone decides the prefix: Male gives "gro", Female "gra".
    PartDefinition surnamePrefix{{{kMale, {"gro"}}, {kFemale, {"gra"}}}, Mode::Item, 10, MarkovMode::Word, 2};
    PartDefinition surname{{{std::string(ToString(Gender::Neutral)), Words(generated::kOrcSurnames)}},
                           Mode::Item,
                           10,
                           MarkovMode::Word,
                           2};
};

OrcNames::Table& OrcNames::Get() {
    static Table table;
    // A static initialiser runs once, so the reset hook is added a single time however often the
    // parts are fetched.
    static const bool hooked = [] {
        ClearGeneratorsOnReset({&table.forename, &table.surnamePrefix, &table.surname});
        return true;
    }();
    (void)hooked;
    return table;
}

PartDefinition& OrcNames::Forename() {
    return Get().forename;
}

PartDefinition& OrcNames::SurnamePrefix() {
    return Get().surnamePrefix;
}

PartDefinition& OrcNames::Surname() {
    return Get().surname;
}

}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators
