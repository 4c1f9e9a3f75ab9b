/*
 * Ties the desktop services to one journal and one program launcher, both built on first use and
 * kept for the whole process. Open comes first, Update runs while the game does, and Reset returns
 * the services to their start.
 */
#include "engine/services/desktop/Desktop.h"

#include "engine/services/Settings.h"
#include "engine/services/desktop/Notifications.h"
#include "engine/services/desktop/Review.h"
#include "engine/services/desktop/UrlOpener.h"

namespace engine::services::desktop {

RunRecord& Desktop::record() {
    static RunRecord r("Desktop");
    return r;
}

ProgramLauncher& Desktop::launcher() {
    static ProgramLauncher l;
    return l;
}

// The journal opens before the notifications do, because opening them may already append records
// of missed ones.
void Desktop::Open(const std::string& dataDir) {
    record().Open(dataDir, Settings::Current().desktop.journal);
    Notifications::Open(dataDir);
}

void Desktop::Update() {
    Notifications::Update();
    ReviewManager::Update();
}

// The journal closes last, after the services that share it are reset.
void Desktop::Reset() {
    launcher().Reset();
    Notifications::Reset();
    ReviewManager::Reset();
    UrlOpener::Reset();
    record().Close();
}

nlohmann::ordered_json Desktop::Dump() {
    nlohmann::ordered_json j;
    j["notifications"] = Notifications::Dump();
    j["records"] = record().records();
    return j;
}

nlohmann::ordered_json Call(const char* service, const char* call) {
    nlohmann::ordered_json j;
    j["service"] = service;
    j["call"] = call;
    return j;
}

nlohmann::ordered_json Happened(const char* service, const char* event) {
    nlohmann::ordered_json j;
    j["service"] = service;
    j["event"] = event;
    return j;
}

}  // namespace engine::services::desktop
