/*
 * Gives the static part tables their reset hook and their owned word lists.
 */
#include "game/names/PartTables.h"

#include "engine/core/Runtime.h"

namespace game::RandomGenerator::Scripts {

void ClearGeneratorsOnReset(std::initializer_list<PartDefinition*> parts) {
    // The pointers are copied because the initializer list ends with the call; the parts must
    // outlive the hook.
    engine::Runtime::AddResetHook([list = std::vector<PartDefinition*>(parts)] {
        for (PartDefinition* part : list) part->ClearGenerators();
    });
}

std::vector<std::string> Words(std::span<const std::string_view> words) {
    return std::vector<std::string>(words.begin(), words.end());
}

}  // namespace game::RandomGenerator::Scripts
