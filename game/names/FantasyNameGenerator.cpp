/*
 * Maps four labels to name definitions and turns a chosen label into the shown text. The
 * constructor fills the map, Start makes the random source, and GenerateName needs both: it finds
 * the definition, then has it draw from the source.
 */
#include "game/names/FantasyNameGenerator.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "game/names/DwarfDeepstoneNameGenerator.h"
#include "game/names/ElfNameGenerator.h"
#include "game/names/EngineRandom.h"
#include "game/names/HumanNameGenerator.h"
#include "game/names/OrcNameGenerator.h"

namespace game::RandomGenerator::Sample::Scripts {

namespace Names = RandomGenerator::Scripts::FantasyNameGenerators;

void FantasyNameGenerator::RegisterType() {
    engine::Registry::Register<FantasyNameGenerator>("FantasyNameGenerator")
        .Field("text", &FantasyNameGenerator::text)
        .Method("GenerateName", &FantasyNameGenerator::GenerateName);
}

FantasyNameGenerator::FantasyNameGenerator() {
    m_definitions.Add("Dwarf (Deepstone)", std::make_unique<Names::DwarfDeepstoneNameGenerator>());
    m_definitions.Add("Elf", std::make_unique<Names::ElfNameGenerator>());
    m_definitions.Add("Human", std::make_unique<Names::HumanNameGenerator>());
    m_definitions.Add("Orc", std::make_unique<Names::OrcNameGenerator>());
}

void FantasyNameGenerator::Start() {
    m_random = std::make_shared<RandomGenerator::Scripts::EngineRandom>();
}

void FantasyNameGenerator::GenerateName(const std::string& generator) {
    const auto* definition = m_definitions.Find(generator);
    // The label is checked before the source, so an unknown one stays silent even before Start,
    // while a known one logs the warning; text keeps its old value in both cases.
    if (!definition) return;
    if (!m_random) {
        engine::log::Warn("FantasyNameGenerator.GenerateName(\"{}\") before its first frame: nothing shown",
                          generator);
        return;
    }
    // Passed as a shared pointer because a generator built during this call keeps the source for
    // later ones.
    text = generator + ": " + (*definition)->Generate(m_random);
}

}  // namespace game::RandomGenerator::Sample::Scripts
