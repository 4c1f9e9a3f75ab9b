/*
 * Reads the sprite list from JSON and keeps it in one shared List together with the content root
 * it belongs to. Lookups go through Loaded, which reads the default file when no list is held or
 * the root has changed. ReadList builds a whole new map before the shared one is touched, and a
 * bad entry throws through Fail, so a list is taken over completely or not at all.
 */
#include "engine/ui/Sprites.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/Resources.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

struct List {
    std::optional<std::string> root;  // the content root the list was read for
    std::map<std::string, Sprite> sprites;
};

List& Current() {
    static List list;
    return list;
}

// Never returns, which lets ReadShape end in a call to it without a return value.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw SpriteListError(file + ": " + (where.empty() ? "" : where + ": ") + what);
}

SpriteShape ReadShape(const std::string& file, const std::string& where, const Json& v) {
    static const std::pair<const char*, SpriteShape> kShapes[] = {{"rect", SpriteShape::Rect},
                                                                  {"rounded", SpriteShape::Rounded},
                                                                  {"circle", SpriteShape::Circle},
                                                                  {"triangle", SpriteShape::Triangle}};
    if (v.is_string())
        for (auto& [name, shape] : kShapes)
            if (v.get<std::string>() == name) return shape;
    Fail(file, where, "expected a shape: rect, rounded, circle or triangle");
}

Sprite ReadSprite(const std::string& file, const std::string& name, const Json& j) {
    const std::string at = FieldCodec::PointerStep(name);
    if (!j.is_object()) Fail(file, at, "expected a sprite {color, shape, label, size}");
    Sprite s;
    s.name = name;
    bool sized = false;
    for (auto& [key, v] : j.items()) {
        const std::string where = at + FieldCodec::PointerStep(key);
        if (key.rfind("//", 0) == 0) continue;
        if (key == "color") {
            std::vector<FieldCodec::Deferred> none;
            FieldCodec::Error e;
            if (!FieldCodec::Read(v, FieldTraits<glm::vec4>::Describe(), &s.color, where, none, e))
                Fail(file, e.pointer, e.message);
        } else if (key == "shape") {
            s.shape = ReadShape(file, where, v);
        } else if (key == "label") {
            if (!v.is_string()) Fail(file, where, "expected string");
            s.label = v.get<std::string>();
        } else if (key == "size") {
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                Fail(file, where, "expected [width, height] in pixels");
            s.size = {v[0].get<float>(), v[1].get<float>()};
            // Written as a negated test so that a NaN would fail too; the finite checks are for
            // numbers too large for a float.
            if (!(s.size.x > 0 && s.size.y > 0 && std::isfinite(s.size.x) && std::isfinite(s.size.y)))
                Fail(file, where, "both sides must be positive");
            sized = true;
        } else {
            Fail(file, where, "unknown member '" + key + "' of a sprite (color, shape, label, size)");
        }
    }
    // The size has no usable default, unlike the other members, which keep those of Sprite when
    // left out.
    if (!sized) Fail(file, at, "a sprite needs its pixel size (\"size\": [width, height])");
    return s;
}

std::map<std::string, Sprite> ReadList(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file, "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    Json doc;
    try {
        // An empty file fails here as well, since empty text is not valid JSON.
        doc = Json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        Fail(file, "", std::string("malformed JSON: ") + e.what());
    }
    if (!doc.is_object()) Fail(file, "", "expected an object of sprites by name");
    std::map<std::string, Sprite> out;
    for (auto& [name, value] : doc.items()) {
        if (name.rfind("//", 0) == 0) continue;
        if (name.empty()) Fail(file, "/", "a sprite needs a name");
        out[name] = ReadSprite(file, name, value);
    }
    return out;
}

const List& Loaded() {
    List& list = Current();
    // The root is compared on every lookup, so a changed content root brings in its own list.
    if (!list.root || *list.root != Resources::Root()) Sprites::LoadDefault();
    return list;
}

}  // namespace

const Sprite* Sprites::Find(const std::string& name) {
    // Answered before Loaded, so an empty name neither reads the file nor throws.
    if (name.empty()) return nullptr;
    const auto& sprites = Loaded().sprites;
    auto it = sprites.find(name);
    // Points into the current map, so it must not be kept across LoadDefault, Load or Clear, nor
    // across a lookup after the root changes.
    return it == sprites.end() ? nullptr : &it->second;
}

const std::map<std::string, Sprite>& Sprites::All() {
    return Loaded().sprites;
}

void Sprites::LoadDefault() {
    const std::string root = Resources::Root();
    const std::filesystem::path file = std::filesystem::path(root) / "Sprites.json";
    List& list = Current();
    if (std::filesystem::exists(file)) {
        // A throw leaves the old sprites and root in place, so after a root change the next lookup
        // tries the file again.
        list.sprites = ReadList(file.string());
    } else {
        list.sprites.clear();
    }
    // Set for a missing file too, or each lookup would go to the disk again; a file added later is
    // seen after LoadDefault or Clear.
    list.root = root;
}

void Sprites::Load(const std::string& file) {
    List& list = Current();
    list.sprites = ReadList(file);
    // Ties the list to the current root, so lookups keep it instead of replacing it with
    // Sprites.json.
    list.root = Resources::Root();
}

void Sprites::Clear() {
    Current() = List{};
}

}  // namespace engine
