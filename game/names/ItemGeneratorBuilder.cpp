/*
 * Collects distinct words and hands them to generators that pick one by a drawn index. Teaching
 * "oak", "ash", "oak" stores "oak" and "ash", so a draw of 1 gives "ash".
 */
#include "game/names/ItemGeneratorBuilder.h"

#include "game/names/EngineRandom.h"

namespace game::RandomGenerator::Scripts::Generators {

ItemGeneratorBuilder::ItemGenerator::ItemGenerator(std::shared_ptr<IRandom> random,
                                                   std::optional<std::vector<std::string>> strings)
    : m_random(std::move(random)), m_strings(std::move(strings)) {}

std::optional<std::string> ItemGeneratorBuilder::ItemGenerator::Generate() {
    if (!m_strings || m_strings->empty()) return std::nullopt;
    return (*m_strings)[static_cast<std::size_t>(m_random->Next(static_cast<int>(m_strings->size())))];
}

ItemGeneratorBuilder::ItemGeneratorBuilder(std::shared_ptr<IRandom> random,
                                           std::span<const std::string> examples)
    : m_random(random ? std::move(random) : std::make_shared<EngineRandom>()) {
    Teach(examples);
}

void ItemGeneratorBuilder::Teach(std::span<const std::string> examples) {
    for (const std::string& example : examples) Teach(example);
}

void ItemGeneratorBuilder::Teach(std::string_view example) {
    std::string word(example);
    // insert copies the word into the set, so it can still be moved into the list, which keeps the
    // teaching order that the set lacks.
    if (m_seen.insert(word).second) m_strings.push_back(std::move(word));
}

std::unique_ptr<IGenerator> ItemGeneratorBuilder::ToGenerator() {
    // The generator gets its own copy of the words, so later teaching leaves it unchanged, but it
    // shares the random source.
    return std::make_unique<ItemGenerator>(m_random, m_strings);
}

}  // namespace game::RandomGenerator::Scripts::Generators
