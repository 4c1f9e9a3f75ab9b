// XML text (run recordings): read or refused with a StorageError; a document that reads writes
// a text that reads again to the same text, and its numbers read in the invariant form.
#include "FuzzCheck.h"
#include "engine/storage/StorageError.h"
#include "engine/storage/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    engine::XmlDocument doc;
    try {
        doc = engine::XmlDocument::FromText(fuzz::Text(data, size), "fuzz.xml");
    } catch (const engine::StorageError&) {
        return 0;
    }
    for (pugi::xml_node n : doc.Root().children()) {
        for (pugi::xml_attribute a : n.attributes()) engine::XmlDocument::GetDouble(n, a.name());
        engine::XmlDocument::GetFloatText(n);
    }
    const std::string text = doc.ToText();
    engine::XmlDocument again = engine::XmlDocument::FromText(text, "fuzz.xml written");
    FUZZ_CHECK(again.ToText() == text);
    return 0;
}
