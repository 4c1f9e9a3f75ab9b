/*
 * Connects the services to the runtime. Install adds the per-frame update and the reset hook,
 * SetDataDir opens the journals and stores in a folder, and Reset closes and forgets them.
 * SetDataDir reads the current settings while it runs, so they must be set before it.
 */
#include "engine/services/Services.h"

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/Settings.h"
#include "engine/services/ads/AdNetwork.h"
#include "engine/services/ads/AdRuntime.h"
#include "engine/services/ads/Mediation.h"
#include "engine/services/desktop/Desktop.h"
#include "engine/time/FrameLoop.h"

namespace engine::services {

namespace {
struct ModuleState {
    std::string dataDir;
    bool installed = false;
    bool resetHook = false;
};
ModuleState& M() {
    static ModuleState m;
    return m;
}
}  // namespace

void Services::SetDataDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A failure is only logged: the folder is still recorded and the journals are still asked to
    // open in it.
    if (ec) log::Error("The data folder {} cannot be created: {}", dir, ec.message());
    M().dataDir = dir;
    const Settings& s = Settings::Current();
    HttpOptions http{s.http.timeoutMs, static_cast<size_t>(s.http.maxBodyBytes)};
    Analytics::journal().Open(dir, s.analytics, http);
    Attribution::journal().Open(dir, s.attribution, http);
    ads::AdRuntime::Get().Open(dir);
    desktop::Desktop::Open(dir);
}

const std::string& Services::dataDir() {
    return M().dataDir;
}

bool Services::installed() {
    return M().installed;
}

void Services::Reset() {
    RemoteConfig::Reset();
    Analytics::journal().Close();
    Attribution::journal().Close();
    ads::Mediation::Reset();
    ads::AdNetwork::Reset();
    ads::AdRuntime::Get().Reset();
    desktop::Desktop::Reset();
    // `installed` and `resetHook` keep their values, so a later Install does not add a second
    // reset hook.
    M().dataDir.clear();
}

nlohmann::ordered_json Services::Dump() {
    nlohmann::ordered_json j;
    j["ads"] = ads::AdRuntime::Get().records();
    nlohmann::ordered_json d = desktop::Desktop::Dump();
    // Desktop's members are placed at the top level beside "ads", in their own order.
    for (auto it = d.begin(); it != d.end(); ++it) j[it.key()] = it.value();
    return j;
}

void Install() {
    // Hooks are keyed by name, so installing again replaces rather than doubles them.
    FrameLoop::AddHook(Phase::ServiceResults, "services.uploads", [] {
        Analytics::journal().Update();
        Attribution::journal().Update();
        desktop::Desktop::Update();
    });
    M().installed = true;
    // The reset hook is added without a name, so this flag is what keeps repeated installs from
    // running Reset twice.
    if (!M().resetHook) {
        M().resetHook = true;
        Runtime::AddResetHook([] { Services::Reset(); });
    }
}

void RegisterComponents() {
    Install();
}

}  // namespace engine::services
