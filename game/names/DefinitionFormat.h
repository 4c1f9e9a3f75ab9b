#pragma once
// DefinitionFormat: a named set of patterns, each with the parts whose words fill its
// placeholders ("{0}", "{1}", ...) in order.
#include <string>
#include <vector>

#include "game/names/PartDefinition.h"
#include "game/names/Tuple.h"

namespace game::RandomGenerator::Scripts {

class DefinitionFormat {
  public:
    // The parts are shared tables that outlive every format.
    using Entry = Tuple<std::string, std::vector<PartDefinition*>>;

    DefinitionFormat(std::string name, std::vector<Entry> formats);

    const std::string& name() const { return m_name; }
    const std::vector<Entry>& formats() const { return m_formats; }

  private:
    std::string m_name;
    std::vector<Entry> m_formats;
};

}  // namespace game::RandomGenerator::Scripts
