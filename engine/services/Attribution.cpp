/*
 * Builds ad-revenue and plain event records, told apart by their "type" member, and appends them
 * to a journal shared by the whole process.
 */
#include "engine/services/Attribution.h"

#include <cmath>

#include "engine/log/Log.h"

namespace engine::services {

Journal& Attribution::journal() {
    static Journal j("Attribution");
    return j;
}

// Source and currency are written even when empty. A non-finite revenue becomes a string, so
// readers of "revenue" must accept both types; NaN is tested before the sign because NaN > 0 is
// false and would come out as "-Infinity".
void Attribution::TrackAdRevenue(const AdRevenue& r) {
    nlohmann::ordered_json body;
    body["type"] = "ad_revenue";
    body["source"] = r.source;
    // JSON has no form for these; the text keeps what was reported.
    if (std::isfinite(r.revenue))
        body["revenue"] = r.revenue;
    else
        body["revenue"] = std::isnan(r.revenue) ? "NaN" : (r.revenue > 0 ? "Infinity" : "-Infinity");
    body["currency"] = r.currency;
    if (!r.network.empty()) body["network"] = r.network;
    if (!r.unit.empty()) body["unit"] = r.unit;
    if (!r.placement.empty()) body["placement"] = r.placement;
    log::Debug("Attribution ad-revenue record");
    journal().Append(std::move(body));
}

void Attribution::TrackAdRevenue(const std::string& source, double revenue, const std::string& currency,
                                 const std::string& network, const std::string& unit,
                                 const std::string& placement) {
    // Filled by position: the arguments must follow the field order of AdRevenue, and swapped
    // strings would still compile.
    TrackAdRevenue(AdRevenue{source, revenue, currency, network, unit, placement});
}

void Attribution::TrackEvent(const std::string& name) {
    nlohmann::ordered_json body;
    body["type"] = "event";
    body["name"] = name;
    log::Debug("Attribution event '{}'", name);
    journal().Append(std::move(body));
}

}  // namespace engine::services
