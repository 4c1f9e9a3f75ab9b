/*
 * Takes both arguments by value and moves them in, sparing callers' temporaries a copy.
 */
#include "game/names/DefinitionFormat.h"

namespace game::RandomGenerator::Scripts {

DefinitionFormat::DefinitionFormat(std::string name, std::vector<Entry> formats)
    : m_name(std::move(name)), m_formats(std::move(formats)) {}

}  // namespace game::RandomGenerator::Scripts
