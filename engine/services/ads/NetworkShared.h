#pragma once
// What the ad network's ad kinds (full-screen ads, banner views, native ads) share: the sandbox
// behaviour of a unit, the errors a load fails with up front, and the journal records. Internal.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/ads/AdSandbox.h"
#include "engine/services/ads/AdTypes.h"

namespace engine::services::ads::network {

const UnitBehaviour& Behaviour(const std::string& unitId);
// The error a load fails with: not initialised, an empty unit id, or the unit does not fill.
std::optional<AdError> LoadError(const std::string& unitId);
nlohmann::ordered_json Call(const char* call, AdFormat format, const std::string& unitId);
nlohmann::ordered_json Happened(const char* event, AdFormat format, const std::string& unitId);
nlohmann::ordered_json RequestJson(const AdRequest& request);
void WithError(nlohmann::ordered_json& j, const AdError& error);
// A paid impression: the unit's eCPM as micros of its currency for one impression.
AdValue PaidValue(const UnitBehaviour& behaviour);
void RecordPaid(AdFormat format, const std::string& unitId, const AdValue& value);
// A load's response text; it names no unit, since the game logs it.
std::string ResponseText(AdFormat format);

}  // namespace engine::services::ads::network
