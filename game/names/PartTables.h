#pragma once
// Helpers for the static tables of parts (human, dwarf, elf, orc): the parts are built once and
// shared by every definition of their kind; their generator caches are forgotten on a runtime
// reset, so a new run (or test) builds them again from its own random source.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/names/PartDefinition.h"

namespace game::RandomGenerator::Scripts {

void ClearGeneratorsOnReset(std::initializer_list<PartDefinition*> parts);

// The stored words of a list, as the parts keep them.
std::vector<std::string> Words(std::span<const std::string_view> words);

}  // namespace game::RandomGenerator::Scripts
