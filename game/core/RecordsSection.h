#pragma once
// The "records" section of the --dump document: every data manager's record as it is held in
// memory, in its saved form, under its preference key (null when the manager or its record is not
// there). Beside the "preferences" section it shows what a run changed and has not saved yet.
#include <nlohmann/json.hpp>

namespace game {

nlohmann::ordered_json RecordsSection();
// Adds the section to the dump.
void AddRecordsSection();

}  // namespace game
