// Input scripts: any text is read line by line into events or refused with a ScriptError; a
// script that reads has times that never decrease and stay within the run's range.
#include "FuzzCheck.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::vector<engine::ScriptEvent> events;
    try {
        events = engine::InputScript::Parse(fuzz::Text(data, size), "fuzz.txt");
    } catch (const engine::ScriptError&) {
        return 0;
    }
    int64_t previous = 0;
    for (const engine::ScriptEvent& e : events) {
        FUZZ_CHECK(e.timeNs >= previous);
        FUZZ_CHECK(e.timeNs <= 1'000'000'000LL * 1'000'000'000LL);
        FUZZ_CHECK(e.line >= 1);
        previous = e.timeNs;
    }
    return 0;
}
