#pragma once
// Definition: the base of every kind of name (human, dwarf, elf, orc). A concrete definition only
// fills its label, its supported types and its formats; Generate does the rest.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/names/DefinitionFormat.h"
#include "game/names/IRandom.h"

namespace game::RandomGenerator::Scripts {

class Definition {
  public:
    virtual ~Definition() = default;
    Definition(const Definition&) = delete;
    Definition& operator=(const Definition&) = delete;

    // A name. The draws, in order: the format (only when none, or one not of this definition, is
    // given), the entry (even when there is one), then each part's draws in sequence.
    std::string Generate(const std::shared_ptr<IRandom>& random,
                         const DefinitionFormat* definitionFormat = nullptr,
                         std::optional<std::string_view> type = std::nullopt) const;

    const std::string& name() const { return m_name; }
    const std::vector<std::string>& supportedTypes() const { return m_supportedTypes; }
    const std::vector<DefinitionFormat>& definitionFormats() const { return m_definitionFormats; }

    // The pattern with each "{n}" replaced by words[n]; everything else, a placeholder without a
    // word included, is copied as it stands.
    static std::string FillPattern(std::string_view pattern, const std::vector<std::string>& words);

  protected:
    Definition() = default;
    void SetName(std::string name) { m_name = std::move(name); }
    void SetSupportedTypes(std::vector<std::string> types) { m_supportedTypes = std::move(types); }
    void SetDefinitionFormats(std::vector<DefinitionFormat> formats) {
        m_definitionFormats = std::move(formats);
    }

  private:
    std::string m_name;
    std::vector<std::string> m_supportedTypes;
    std::vector<DefinitionFormat> m_definitionFormats;
};

}  // namespace game::RandomGenerator::Scripts
