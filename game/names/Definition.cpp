/*
 * Builds a name in two stages: random draws pick a format, an entry and one word per part, then
 * the entry's pattern is filled with those words. All randomness comes from the caller's source,
 * so the order of draws decides the result.
 */
#include "game/names/Definition.h"

namespace game::RandomGenerator::Scripts {

std::string Definition::Generate(const std::shared_ptr<IRandom>& random,
                                 const DefinitionFormat* definitionFormat,
                                 std::optional<std::string_view> type) const {
    if (m_definitionFormats.empty()) return std::string();
    const DefinitionFormat* format = nullptr;
    // Matches by address, so an equal copy of a format counts as foreign and one is drawn instead.
    for (const DefinitionFormat& own : m_definitionFormats)
        if (&own == definitionFormat) format = &own;
    if (!format)
        format = &m_definitionFormats[static_cast<std::size_t>(
            random->Next(static_cast<int>(m_definitionFormats.size())))];
    if (format->formats().empty()) return std::string();

    const DefinitionFormat::Entry& entry =
        format->formats()[static_cast<std::size_t>(random->Next(static_cast<int>(format->formats().size())))];
    std::vector<std::string> words;
    words.reserve(entry.Item2().size());
    for (PartDefinition* part : entry.Item2()) words.push_back(part->GeneratePart(random, type));
    return FillPattern(entry.Item1(), words);
}

std::string Definition::FillPattern(std::string_view pattern, const std::vector<std::string>& words) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            std::size_t j = i + 1;
            std::size_t number = 0;
            // Reads at most nine digits, which keeps the number from overflowing.
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && j - i <= 9)
                number = number * 10 + static_cast<std::size_t>(pattern[j++] - '0');
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && number < words.size()) {
                out += words[number];
                i = j + 1;
                continue;
            }
        }
        // Only this character is copied after a failed match, so scanning resumes just behind the
        // brace: with one word, "{{0}" gives "{" and that word.
        out.push_back(pattern[i++]);
    }
    return out;
}

}  // namespace game::RandomGenerator::Scripts
