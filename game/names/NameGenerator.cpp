/*
 * Turns a random source and the human name definition into one display name per call. Both come
 * from Init, which must run before GenerateName and replaces both when called again.
 */
#include "game/names/NameGenerator.h"

#include "engine/core/Registry.h"
#include "engine/device/Culture.h"
#include "engine/log/Log.h"
#include "game/names/EngineRandom.h"
#include "game/names/HumanNameGenerator.h"

namespace game {

void NameGenerator::RegisterType() {
    engine::Registry::Register<NameGenerator>("NameGenerator")
        .Method("Init", static_cast<void (NameGenerator::*)()>(&NameGenerator::Init));
}

void NameGenerator::Init() {
    Init(std::make_shared<RandomGenerator::Scripts::EngineRandom>());
}

void NameGenerator::Init(std::shared_ptr<RandomGenerator::Scripts::IRandom> random) {
    m_random = std::move(random);
    m_definitions = std::make_unique<RandomGenerator::Scripts::FantasyNameGenerators::HumanNameGenerator>();
}

std::string NameGenerator::GenerateName() {
    // Init sets the definition and the source together, so an absent definition means that neither
    // was set up.
    if (!m_definitions) {
        engine::log::Error("NameGenerator.GenerateName before Init: no name");
        return std::string();
    }
    const engine::device::Culture culture = engine::device::Culture::Current();
    const std::string text = m_definitions->Generate(m_random);
    // Both case steps use the one culture read above, so they agree on letters such as the Turkish
    // i.
    return engine::device::ToTitleCase(engine::device::ToLower(text, culture), culture);
}

}  // namespace game
