#pragma once
// Analytics: named events with ordered, typed parameters (text, 64-bit integer, 64-bit decimal),
// appended to `analytics.jsonl` in the data folder and uploaded when an address is set (see
// Journal). There is no user-property call. Event names and parameter names are kept exactly as
// given. The debug log names the event and its parameter count, never parameter values (they
// may carry ad unit ids).
//
// Journal line: {"seq":N,"time":T,"event":"name","params":[{"name":"level","int":12},...]}
#include <string>
#include <vector>

#include "engine/services/Journal.h"
#include "engine/services/Parameter.h"

namespace engine::services {

// The standard ad-impression event's values; empty texts are left out of the event.
struct AdImpression {
    std::string platform;
    std::string source;
    std::string unit;
    std::string format;
    double value = 0.0;
    std::string currency;
};

class Analytics {
  public:
    // The standard ad-impression event and its parameter names.
    static constexpr const char* kAdImpressionEvent = "ad_impression";
    static constexpr const char* kParamAdPlatform = "ad_platform";
    static constexpr const char* kParamAdSource = "ad_source";
    static constexpr const char* kParamAdUnitName = "ad_unit_name";
    static constexpr const char* kParamAdFormat = "ad_format";
    static constexpr const char* kParamValue = "value";
    static constexpr const char* kParamCurrency = "currency";

    // True once the services are installed and the data folder is set. Events logged before
    // are kept in memory and written when the journal opens.
    static bool IsReady();

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& params);
    // The standard ad-impression event: platform, source, unit, format, value, currency.
    static void LogAdImpression(const AdImpression& impression);

    static Journal& journal();
};

}  // namespace engine::services
