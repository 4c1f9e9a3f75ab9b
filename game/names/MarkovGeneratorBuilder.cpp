/*
 * Learns which character follows each run of m_order characters and makes new words by walking
 * those runs. Teach counts starts and followers, ToGenerator turns the counts into shares, and
 * Generate appends one drawn character at a time. With order 2, "banana" gives the start "ba";
 * "ba" leads to n, "an" to a twice, and "na" to n or the end, so "bana" and "banana" can both come
 * out.
 */
#include "game/names/MarkovGeneratorBuilder.h"

#include <algorithm>

#include "engine/device/Culture.h"
#include "game/names/DictionaryExtentions.h"
#include "game/names/EngineRandom.h"
#include "game/names/TextUnits.h"

namespace game::RandomGenerator::Scripts::Generators {

namespace {
template <class V>
V PlusOne(V old) {
    return old + 1;
}
}  // namespace

MarkovGeneratorBuilder::MarkovGenerator::MarkovGenerator(
    std::shared_ptr<IRandom> random, int order, Weights<std::u16string> startingStrings,
    std::unordered_map<std::u16string, Weights<char16_t>> productions)
    : m_random(std::move(random)),
      m_order(order),
      m_startingStrings(std::move(startingStrings)),
      m_productions(std::move(productions)) {}

std::optional<std::string> MarkovGeneratorBuilder::MarkovGenerator::Generate() {
    std::u16string text;
    std::optional<std::u16string> start = WeightedRandom(m_startingStrings);
    // Without a start the result is an empty string, not nullopt.
    if (!start) return std::string();
    std::u16string piece = std::move(*start);
    const auto order = static_cast<std::size_t>(m_order);
    for (;;) {
        text += piece;
        // Stops a start shorter than the order, which has no full key to look up. The loop sets no
        // length limit; longer words end at a drawn end marker or a missing row.
        if (text.size() < order) break;
        auto row = m_productions.find(text.substr(text.size() - order));
        if (row == m_productions.end()) break;
        std::optional<char16_t> c = WeightedRandom(row->second);
        if (!c || *c == kEndMarker) break;
        piece.assign(1, *c);
    }
    return ToUtf8(text);
}

// An order below 1 becomes 1: keys need a character, and a negative order would turn huge when
// cast to std::size_t.
MarkovGeneratorBuilder::MarkovGeneratorBuilder(int order, std::shared_ptr<IRandom> random,
                                               std::span<const std::string> examples)
    : m_random(random ? std::move(random) : std::make_shared<EngineRandom>()), m_order(std::max(order, 1)) {
    Teach(examples);
}

void MarkovGeneratorBuilder::Teach(std::span<const std::string> examples) {
    for (const std::string& example : examples) Teach(example);
}

void MarkovGeneratorBuilder::Teach(std::string_view example) {
    const std::u16string word = ToUtf16(engine::device::ToLowerInvariant(example));
    const std::size_t length = word.size();
    const auto n = static_cast<std::size_t>(m_order);
    // A word no longer than the order becomes a start as a whole; returning here also keeps the
    // unsigned length - n below from wrapping.
    if (length <= n) {
        DictionaryExtentions::AddOrUpdate(m_startingStrings, word, 1, PlusOne<std::int32_t>);
        ++m_startingSum;
        Increment(word, kEndMarker);
        return;
    }
    for (std::size_t i = 0; i <= length - n; ++i) {
        const std::u16string key = word.substr(i, n);
        if (i == 0) {
            DictionaryExtentions::AddOrUpdate(m_startingStrings, key, 1, PlusOne<std::int32_t>);
            ++m_startingSum;
        }
        Increment(key, i == length - n ? kEndMarker : word[i + n]);
    }
}

void MarkovGeneratorBuilder::Increment(const std::u16string& key, char16_t value) {
    Row* row = m_productions.Find(key);
    if (!row) {
        Row fresh;
        fresh.Reserve(kRowRoom);
        row = &m_productions.Add(key, std::move(fresh));
    }
    DictionaryExtentions::AddOrUpdate(*row, value, 1, PlusOne<std::int32_t>);
}

// The total is at least 1, because Increment counts a character right after adding a row.
MarkovGeneratorBuilder::Weights<char16_t> MarkovGeneratorBuilder::Normalize(const Row& stringCounts) {
    std::int32_t total = 0;
    for (const auto& [c, count] : stringCounts) total += count;
    Weights<char16_t> weights;
    weights.reserve(stringCounts.Count());
    for (const auto& [c, count] : stringCounts)
        weights.emplace_back(c, static_cast<float>(count) / static_cast<float>(total));
    return weights;
}

// m_startingSum has to rise with every counted start: "an" twice and "be" once give 2/3 and 1/3.
MarkovGeneratorBuilder::Weights<std::u16string> MarkovGeneratorBuilder::NormalizeStartingString() const {
    Weights<std::u16string> weights;
    weights.reserve(m_startingStrings.Count());
    for (const auto& [start, count] : m_startingStrings)
        weights.emplace_back(start, static_cast<float>(count) / static_cast<float>(m_startingSum));
    return weights;
}

// Takes a snapshot of the counts, so later teaching does not reach this generator. The unordered
// map is searched by key alone, so its order cannot affect the draws.
std::unique_ptr<IGenerator> MarkovGeneratorBuilder::ToGenerator() {
    std::unordered_map<std::u16string, Weights<char16_t>> productions;
    productions.reserve(m_productions.Count());
    for (const auto& [key, row] : m_productions) productions.emplace(key, Normalize(row));
    return std::make_unique<MarkovGenerator>(m_random, m_order, NormalizeStartingString(),
                                             std::move(productions));
}

}  // namespace game::RandomGenerator::Scripts::Generators
