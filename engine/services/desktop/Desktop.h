#pragma once
// Desktop: what the desktop services (notifications, the review stand-in, opening addresses)
// share: their journal (`desktop.jsonl` in the data folder, also kept for the dump) and the
// launcher of desktop programs. The module opens, updates and resets them together.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/RunRecord.h"
#include "engine/services/desktop/ProgramLauncher.h"

namespace engine::services::desktop {

class Desktop {
  public:
    static RunRecord& record();
    static ProgramLauncher& launcher();

    static void Open(const std::string& dataDir);
    // Every frame, in the service-results phase: due notifications and review results.
    static void Update();
    static void Reset();
    // {"notifications": state, "records": this run's records}
    static nlohmann::ordered_json Dump();
};

// A record's head: {"service": service, "call": call} or {"service": service, "event": event}.
nlohmann::ordered_json Call(const char* service, const char* call);
nlohmann::ordered_json Happened(const char* service, const char* event);

}  // namespace engine::services::desktop
