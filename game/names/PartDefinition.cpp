/*
 * Makes one word in three steps: settle the type key, settle the mode, then ask the cached
 * generator for that pair. Type and mode are drawn before the word, so the order of these steps is
 * part of what a seed produces.
 */
#include "game/names/PartDefinition.h"

#include <span>

#include "game/names/ItemGeneratorBuilder.h"
#include "game/names/MarkovGeneratorBuilder.h"
#include "game/names/TextUnits.h"

namespace game::RandomGenerator::Scripts {

using Generators::IGenerator;

PartDefinition::PartDefinition(SourceMap source, Mode mode, std::optional<std::int32_t> maxLength,
                               std::optional<MarkovMode> markovMode, std::optional<std::int32_t> markovOrder)
    : m_source(std::move(source)),
      m_mode(mode),
      m_maxLength(maxLength),
      m_markovMode(markovMode),
      m_markovOrder(markovOrder) {}

std::string PartDefinition::GeneratePart(const std::shared_ptr<IRandom>& random,
                                         std::optional<std::string_view> type) {
    // An empty source must return here, as there would be no key to draw below.
    if (m_source.Empty()) return std::string();
    std::string typeKey;
    if (type && m_source.Contains(std::string(*type)))
        typeKey = *type;
    else
        typeKey =
            m_source.At(static_cast<std::size_t>(random->Next(static_cast<int>(m_source.Count())))).first;

    Mode mode = m_mode;
    // From here on the mode is Markov or Item, so the cache never holds a key for the mixed mode.
    if (mode == Mode::MarkovOrItem) mode = random->Next(0, 2) == 0 ? Mode::Markov : Mode::Item;

    IGenerator& generator = GeneratorFor(mode, typeKey, random);
    if (mode == Mode::Item) return generator.Generate().value_or(std::string());
    return GenerateMarkovWord(generator);
}

IGenerator& PartDefinition::GeneratorFor(Mode mode, const std::string& typeKey,
                                         const std::shared_ptr<IRandom>& random) {
    std::string cacheKey = std::string(ToString(mode)) + typeKey;
    // The map owns generators through pointers, so the returned reference survives later
    // insertions, but not ClearGenerators.
    if (auto it = m_generators.find(cacheKey); it != m_generators.end()) return *it->second;

    std::unique_ptr<Generators::IGeneratorBuilder> builder;
    if (mode == Mode::Item)
        builder = std::make_unique<Generators::ItemGeneratorBuilder>(random);
    else
        builder = std::make_unique<Generators::MarkovGeneratorBuilder>(
            m_markovOrder.value_or(kDefaultMarkovOrder), random);
    // Find cannot give null here: GeneratePart passes only keys that the source holds.
    builder->Teach(std::span<const std::string>(*m_source.Find(typeKey)));
    return *m_generators.emplace(std::move(cacheKey), builder->ToGenerator()).first->second;
}

std::string PartDefinition::GenerateMarkovWord(IGenerator& generator) const {
    const auto limit = static_cast<std::size_t>(m_maxLength.value_or(kDefaultMaxLength));
    std::string word;
    for (int attempt = 0; attempt < kMarkovAttempts; ++attempt) {
        word = generator.Generate().value_or(std::string());
        const std::size_t length = Utf16Length(word);
        // With the default limit of 10, words of 3 to 9 units pass; one of 10 units is tried
        // again.
        if (length > 2 && length < limit) return word;
    }
    return word;
}

}  // namespace game::RandomGenerator::Scripts
