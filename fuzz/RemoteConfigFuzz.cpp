// Remote configuration bodies (a hostile server's answer): a document of values or an error;
// every value of a document answers every kind of read without throwing.
#include "FuzzCheck.h"
#include "engine/services/ConfigValue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string error;
    auto doc = engine::services::ParseConfigDocument(fuzz::Text(data, size), error);
    if (!doc) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const auto& [key, value] : *doc) {
        FUZZ_CHECK(value.AsString().has_value());
        value.AsDouble();
        value.AsLong();
        value.AsBool();
    }
    return 0;
}
