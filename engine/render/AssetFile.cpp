/*
 * Parses a JSON asset and gathers its problems. The constructor throws at once when there is no
 * object to read, while Issue, OnlyMembers and the typed reads append to issues_ and carry on. A
 * reader must call Finish last, as that turns the list into one TemplateError.
 */
#include "engine/render/AssetFile.h"

#include <algorithm>

namespace engine::render {

AssetFile::AssetFile(std::string file, const std::string& content) : file_(std::move(file)) {
    try {
        root_ = Json::parse(content);
    } catch (const nlohmann::json::parse_error& e) {
        throw TemplateError(file_, "", std::string("malformed JSON: ") + e.what());
    }
    if (!root_.is_object()) throw TemplateError(file_, "", "expected an object");
}

void AssetFile::Issue(const std::string& pointer, std::string message) {
    issues_.push_back({file_, pointer, std::move(message)});
}

void AssetFile::OnlyMembers(const Json& object, const std::string& pointer,
                            std::initializer_list<const char*> known) {
    for (auto& [key, value] : object.items()) {
        (void)value;
        // Searching back from position 0 tests only the start: "//note" is skipped, "a//b" is not.
        if (key.rfind("//", 0) == 0) continue;
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
            Issue(pointer + Step(key), "unknown member '" + key + "'");
    }
}

// The untyped half of Read: `type` must describe the object at `out`, as nothing here can check
// it.
bool AssetFile::ReadAny(const Json& j, const std::string& pointer, const void* type, void* out) {
    std::vector<FieldCodec::Deferred> deferred;
    FieldCodec::Error e;
    if (FieldCodec::Read(j, *static_cast<const FieldType*>(type), out, pointer, deferred, e)) return true;
    Issue(e.pointer, e.message);
    return false;
}

void AssetFile::Finish() const {
    if (!issues_.empty()) throw TemplateError(issues_);
}

std::string AssetFile::Step(const std::string& key) {
    return FieldCodec::PointerStep(key);
}

}  // namespace engine::render
