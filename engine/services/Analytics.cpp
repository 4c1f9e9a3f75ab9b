/*
 * Turns named events into JSON bodies and hands them to one process-wide journal, which numbers,
 * stores and uploads them. Both the plain overload and the ad-impression call funnel into the
 * two-argument LogEvent, so each event has the same shape, with an empty "params" array when there
 * are none.
 */
#include "engine/services/Analytics.h"

#include "engine/log/Log.h"
#include "engine/services/Services.h"

namespace engine::services {

Journal& Analytics::journal() {
    static Journal j("Analytics");
    return j;
}

bool Analytics::IsReady() {
    return Services::installed() && journal().isOpen();
}

void Analytics::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void Analytics::LogEvent(const std::string& name, const std::vector<Parameter>& params) {
    nlohmann::ordered_json body;
    body["event"] = name;
    body["params"] = nlohmann::ordered_json::array();
    for (const Parameter& p : params) body["params"].push_back(p.ToJson());
    log::Debug("Analytics event '{}' ({} parameters)", name, params.size());
    journal().Append(std::move(body));
}

// Parameters keep the order added here. The value is sent even when it is 0, unlike an empty text.
void Analytics::LogAdImpression(const AdImpression& imp) {
    std::vector<Parameter> params;
    auto text = [&](const char* name, const std::string& value) {
        if (!value.empty()) params.emplace_back(name, value);
    };
    text(kParamAdPlatform, imp.platform);
    text(kParamAdSource, imp.source);
    text(kParamAdUnitName, imp.unit);
    text(kParamAdFormat, imp.format);
    params.emplace_back(kParamValue, imp.value);
    text(kParamCurrency, imp.currency);
    LogEvent(kAdImpressionEvent, params);
}

}  // namespace engine::services
