#pragma once
// The "game" section of the --dump document: the run's static state as a player would see it:
// the application state, the run state and the one before it, and the stopwatch with its text.
#include <nlohmann/json.hpp>

namespace game {

nlohmann::ordered_json RunStateSection();
// Adds the section to the dump.
void AddRunStateSection();

}  // namespace game
