// XML text (run recordings): read or refused with a StorageError; a document that reads writes
// a text that reads again, and from that second writing on, writing and reading change nothing
// (the first reading may drop text that is only white space, as XML readers do by default).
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
    const std::string text = engine::XmlDocument::FromText(doc.ToText(), "fuzz.xml written").ToText();
    FUZZ_CHECK(engine::XmlDocument::FromText(text, "fuzz.xml rewritten").ToText() == text);
    return 0;
}
