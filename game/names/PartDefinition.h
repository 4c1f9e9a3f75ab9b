#pragma once
// PartDefinition: one word of a name, from word lists keyed by type ("Male", "Female", "Neutral"),
// either picked whole or made by the character chain learned from the same list. The part builds
// each generator it needs once, on first need, and keeps it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/names/Enumerations.h"
#include "game/names/IGenerator.h"
#include "game/names/IRandom.h"
#include "game/names/OrderedDictionary.h"

namespace game::RandomGenerator::Scripts {

class PartDefinition {
  public:
    using SourceMap = OrderedDictionary<std::string, std::vector<std::string>>;

    static constexpr int kDefaultMaxLength = 10;
    static constexpr int kDefaultMarkovOrder = 2;
    static constexpr int kMarkovAttempts = 10;

    PartDefinition(SourceMap source, Mode mode, std::optional<std::int32_t> maxLength = std::nullopt,
                   std::optional<MarkovMode> markovMode = std::nullopt,
                   std::optional<std::int32_t> markovOrder = std::nullopt);

    // One word. An absent type, or one the part lacks, is replaced by a drawn type key (drawn even
    // when there is only one); `MarkovOrItem` draws the mode on every call. A built generator keeps
    // the random source it was built with and draws its words from it.
    std::string GeneratePart(const std::shared_ptr<IRandom>& random, std::optional<std::string_view> type);

    const SourceMap& source() const { return m_source; }
    Mode mode() const { return m_mode; }
    std::optional<std::int32_t> maxLength() const { return m_maxLength; }
    std::optional<MarkovMode> markovMode() const { return m_markovMode; }
    std::optional<std::int32_t> markovOrder() const { return m_markovOrder; }

    // The cache: keys are the mode's member name followed by the type key ("MarkovMale").
    bool HasGenerator(const std::string& cacheKey) const { return m_generators.count(cacheKey) != 0; }
    std::size_t GeneratorCount() const { return m_generators.size(); }
    // Forgets the built generators (the tables do so on a runtime reset, so each run starts fresh).
    void ClearGenerators() { m_generators.clear(); }

  private:
    Generators::IGenerator& GeneratorFor(Mode mode, const std::string& typeKey,
                                         const std::shared_ptr<IRandom>& random);
    // Up to 10 chain words: the first of 3 to limit - 1 units, else the tenth as it came.
    std::string GenerateMarkovWord(Generators::IGenerator& generator) const;

    SourceMap m_source;
    Mode m_mode;
    std::optional<std::int32_t> m_maxLength;
    std::optional<MarkovMode> m_markovMode;
    std::optional<std::int32_t> m_markovOrder;
    std::unordered_map<std::string, std::unique_ptr<Generators::IGenerator>> m_generators;
};

}  // namespace game::RandomGenerator::Scripts
