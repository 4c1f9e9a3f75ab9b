#pragma once
// Attribution: ad-revenue records and named events, appended to `attribution.jsonl` in the data
// folder and uploaded when an address is set (see Journal). Empty network, unit and placement
// are left out of the record. Nothing of a record is written to the debug log but its kind.
//
// Journal lines: {"seq":N,"time":T,"type":"ad_revenue","source":S,"revenue":R,"currency":C,
//                 "network":..,"unit":..,"placement":..}
//                {"seq":N,"time":T,"type":"event","name":"restart"}
#include <string>

#include "engine/services/Journal.h"

namespace engine::services {

struct AdRevenue {
    std::string source;  // the reporting ad service, e.g. "admob_sdk"
    double revenue = 0.0;
    std::string currency;
    std::string network;
    std::string unit;
    std::string placement;
};

class Attribution {
  public:
    static void TrackAdRevenue(const AdRevenue& record);
    static void TrackAdRevenue(const std::string& source, double revenue, const std::string& currency,
                               const std::string& network = {}, const std::string& unit = {},
                               const std::string& placement = {});
    static void TrackEvent(const std::string& name);

    static Journal& journal();
};

}  // namespace engine::services
