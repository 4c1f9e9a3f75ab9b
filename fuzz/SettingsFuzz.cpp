// Settings files: read or refused with a SettingsError that never quotes a value; settings
// that read write a document that reads back to the same settings.
#include "FuzzCheck.h"
#include "engine/log/Log.h"
#include "engine/services/Settings.h"
#include "engine/services/SettingsError.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::SetLevel(spdlog::level::off);  // unknown members are warned about
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using engine::services::Settings;
    Settings s;
    try {
        s = Settings::Parse(std::string(fuzz::Text(data, size)), "fuzz.json");
    } catch (const engine::services::SettingsError&) {
        return 0;
    }
    const std::string written = s.ToJson().dump();
    FUZZ_CHECK(Settings::Parse(written, "fuzz.json written").ToJson().dump() == written);
    return 0;
}
