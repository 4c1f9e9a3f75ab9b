#pragma once
// Services: the module's entry points. The app installs the module, sets the settings
// (Settings::SetCurrent) and then the data folder, which opens the analytics and attribution
// journals with the settings in force at that moment.
#include <string>

#include <nlohmann/json.hpp>

namespace engine::services {

class Services {
  public:
    // Opens the journals in `dir` (created when missing); an earlier folder is closed first.
    static void SetDataDir(const std::string& dir);
    static const std::string& dataDir();
    static bool installed();
    // Waits for outstanding service work, closes the journals and forgets every service state
    // and the data folder (installed by Install as a runtime reset hook).
    static void Reset();
    // The services' part of the --dump: {"ads": this run's ad records, "notifications": the
    // permissions, channels and schedule, "records": this run's desktop records}.
    static nlohmann::ordered_json Dump();
};

// Frame hooks (uploads, due notifications and review results in the service-results phase) and
// the reset hook. Repeated
// calls change nothing.
void Install();
// The module's registration entry (it has no component types): installs the hooks.
void RegisterComponents();

}  // namespace engine::services
