#pragma once
// MarkovGeneratorBuilder: a character chain learned from example words. It counts which character
// follows each run of `order` characters (the end marker, code 0, after the last run of a word)
// and which runs start a word; the generator turns the counts into 32-bit weights and walks them.
//
// Texts are UTF-16 inside (see TextUnits.h): a run of `order` characters is `order` 16-bit units.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/names/IGeneratorBuilder.h"
#include "game/names/IRandom.h"
#include "game/names/OrderedDictionary.h"

namespace game::RandomGenerator::Scripts::Generators {

class MarkovGeneratorBuilder : public IGeneratorBuilder {
  public:
    static constexpr char16_t kEndMarker = u'\0';
    // One row: how often each character followed a run, in the order the characters first came.
    using Row = OrderedDictionary<char16_t, std::int32_t>;
    template <class K>
    using Weights = std::vector<std::pair<K, float>>;

    class MarkovGenerator : public IGenerator {
      public:
        MarkovGenerator(std::shared_ptr<IRandom> random, int order, Weights<std::u16string> startingStrings,
                        std::unordered_map<std::u16string, Weights<char16_t>> productions);

        // A starting run, then one weighted character after another until the end marker or a
        // run without a row. No length cap: the part's retries bound what it accepts.
        std::optional<std::string> Generate() override;

        // The key of one item: a real r from [0, 1), then each weight, widened to 64 bits, taken
        // off r in turn until r <= 0. The last key when r is still above 0 at the end (the 32-bit
        // weights can sum to a little less than the draw); absent for no items (no draw).
        template <class K>
        std::optional<K> WeightedRandom(const Weights<K>& items) {
            if (items.empty()) return std::nullopt;
            double r = m_random->NextDouble();
            for (const auto& [key, weight] : items) {
                r -= static_cast<double>(weight);
                if (r <= 0) return key;
            }
            return items.back().first;
        }

      private:
        std::shared_ptr<IRandom> m_random;
        int m_order;
        Weights<std::u16string> m_startingStrings;
        std::unordered_map<std::u16string, Weights<char16_t>> m_productions;
    };

    // Orders below 1 are taken as 1. Without a random source the builder makes its own.
    explicit MarkovGeneratorBuilder(int order, std::shared_ptr<IRandom> random = nullptr,
                                    std::span<const std::string> examples = {});

    // Each example in order; a word listed twice counts twice.
    void Teach(std::span<const std::string> examples) override;
    // Lower-cases the word by invariant rules and counts its runs.
    void Teach(std::string_view example) override;
    // The generator holds copies: teaching the builder afterwards does not change it.
    std::unique_ptr<IGenerator> ToGenerator() override;

    // Counts one `value` after the run `key`.
    void Increment(const std::u16string& key, char16_t value);
    // count / row total, both as 32-bit floats, in the row's order.
    static Weights<char16_t> Normalize(const Row& stringCounts);
    // count / starting total, both as 32-bit floats, in the order the runs first came.
    Weights<std::u16string> NormalizeStartingString() const;

    const OrderedDictionary<std::u16string, std::int32_t>& StartingStrings() const {
        return m_startingStrings;
    }
    const OrderedDictionary<std::u16string, Row>& Productions() const { return m_productions; }
    std::int32_t StartingSum() const { return m_startingSum; }

  private:
    static constexpr std::size_t kRowRoom = 27;  // 26 letters and the end marker

    std::shared_ptr<IRandom> m_random;
    int m_order;
    OrderedDictionary<std::u16string, std::int32_t> m_startingStrings;
    OrderedDictionary<std::u16string, Row> m_productions;
    std::int32_t m_startingSum = 0;
};

}  // namespace game::RandomGenerator::Scripts::Generators
