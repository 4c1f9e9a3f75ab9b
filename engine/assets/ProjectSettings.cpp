/*
 * Parses the settings file into one process-wide Settings object, which the accessors read. Load
 * fills a separate Settings and moves it into place only after the checks have passed, so a
 * failure at any step leaves the old values in force. Load and Reset assign into that same object:
 * a reference taken from an accessor stays bound to it but sees the new contents.
 */
#include "engine/assets/ProjectSettings.h"

#include <algorithm>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/io/InputFile.h"
#include "engine/io/InputJson.h"

namespace engine {

namespace {

struct Settings {
    bool loaded = false;
    std::string file;
    std::vector<std::string> tags;
    // Only index 0 is named; the other 31 start as "".
    std::array<std::string, ProjectSettings::kLayerCount> layers{"Default"};
    std::vector<std::string> scenes;
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
};

Settings& Current() {
    static Settings s;
    return s;
}

// Builds "file: /tags/2: a tag cannot be empty"; an empty `where` drops the middle part, for
// errors about the file as a whole.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw ProjectSettingsError(file + ": " + (where.empty() ? "" : where + ": ") + what);
}

// An absent key gives an empty list, but a key that is present must hold an array of strings, so
// null is an error. The index of a bad element goes into the message.
std::vector<std::string> StringList(const std::string& file, const nlohmann::ordered_json& doc,
                                    const char* key) {
    std::vector<std::string> out;
    auto it = doc.find(key);
    if (it == doc.end()) return out;
    std::string where = std::string("/") + key;
    if (!it->is_array()) Fail(file, where, "expected a list of strings");
    for (size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_string()) Fail(file, where + "/" + std::to_string(i), "expected string");
        out.push_back((*it)[i].get<std::string>());
    }
    return out;
}

}  // namespace

void ProjectSettings::Load(const std::string& file) {
    std::string text;
    try {
        text = io::ReadFile(file, Resources::kMaxFileBytes, "a content file");
    } catch (const io::FileError& e) {
        Fail(file, "", "cannot be read: " + e.reason());
    }
    nlohmann::ordered_json doc;
    try {
        doc = io::ParseJson<nlohmann::ordered_json>(text);
    } catch (const io::JsonError& e) {
        Fail(file, "", e.what());
    }
    if (!doc.is_object()) Fail(file, "", "expected a JSON object");

    Settings s;
    s.loaded = true;
    s.file = file;
    s.tags = StringList(file, doc, "tags");
    std::set<std::string> seenTags;
    for (size_t i = 0; i < s.tags.size(); ++i) {
        if (s.tags[i].empty()) Fail(file, "/tags/" + std::to_string(i), "a tag cannot be empty");
        // insert() reports false in `second` when the tag is already in the set, so the later of
        // two equal tags is the one named.
        if (!seenTags.insert(s.tags[i]).second)
            Fail(file, "/tags/" + std::to_string(i), "duplicate tag '" + s.tags[i] + "'");
    }
    if (doc.contains("layers")) {
        std::vector<std::string> layers = StringList(file, doc, "layers");
        // The position in the list is the layer number, so a short list is refused rather than
        // padded.
        if (layers.size() != kLayerCount) Fail(file, "/layers", "expected 32 layer names (\"\" for unused)");
        std::set<std::string> seen;
        for (int i = 0; i < kLayerCount; ++i) {
            // Empty names skip the duplicate check, since several layers may be unused.
            if (!layers[i].empty() && !seen.insert(layers[i]).second)
                Fail(file, "/layers/" + std::to_string(i), "duplicate layer name '" + layers[i] + "'");
            s.layers[i] = layers[i];
        }
    }
    s.scenes = StringList(file, doc, "scenes");
    for (size_t i = 0; i < s.scenes.size(); ++i)
        if (s.scenes[i].empty()) Fail(file, "/scenes/" + std::to_string(i), "a scene path cannot be empty");
    // The document is moved away only now, after the lists have been copied out of it.
    s.json = std::move(doc);
    Current() = std::move(s);
}

void ProjectSettings::LoadDefault() {
    Load(Resources::Root() + "/ProjectSettings.json");
}

void ProjectSettings::Reset() {
    Current() = Settings();
}

bool ProjectSettings::loaded() {
    return Current().loaded;
}
const std::string& ProjectSettings::file() {
    return Current().file;
}
const std::vector<std::string>& ProjectSettings::tags() {
    return Current().tags;
}
bool ProjectSettings::IsTag(const std::string& tag) {
    const auto& tags = Current().tags;
    // The list is also empty after loading a file without tags, and then too any tag is accepted.
    if (tags.empty()) return true;
    // "Untagged" is valid even when the list does not name it.
    return tag == "Untagged" || std::find(tags.begin(), tags.end(), tag) != tags.end();
}
const std::array<std::string, ProjectSettings::kLayerCount>& ProjectSettings::layers() {
    return Current().layers;
}
const std::vector<std::string>& ProjectSettings::scenes() {
    return Current().scenes;
}
const nlohmann::ordered_json& ProjectSettings::json() {
    return Current().json;
}

}  // namespace engine
