/*
 * Ties each packaged recording to what it was made from. InputsHash folds the tool version, the
 * map's template and prefabs, the ball, the project settings and an optional route into one hex
 * string, which a manifest entry stores as its inputs. ReadManifest and WriteManifest carry those
 * entries between JSON and the structs, so a key or format changed in one has to change in the
 * other. Paths are built from mode and map number, relative to the content folder.
 */
#include "tools/rival_recorder/Manifest.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/io/InputFile.h"
#include "engine/io/InputJson.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace rivals {

namespace {

constexpr std::uint64_t kMaxFileBytes = 16u << 20;

std::string Read(const fs::path& file) {
    return engine::io::ReadFile(file.string(), kMaxFileBytes, "input");
}

// Running 64-bit hash: each byte is xored in, then multiplied, with unsigned overflow wrapping.
// The order of the Add calls is part of the result.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    // Each part with its length first, so parts cannot run into each other.
    void Add(const std::string& part) {
        // "ab" then "c" is hashed as 2:ab1:c, while "a" then "bc" gives 1:a2:bc.
        const std::string len = std::to_string(part.size()) + ":";
        for (unsigned char c : len + part) {
            h ^= c;
            h *= 1099511628211ull;
        }
    }
    std::string Hex() const {
        // Sixteen digits, zero-padded, and the terminator.
        char t[17];
        std::snprintf(t, sizeof t, "%016llx", static_cast<unsigned long long>(h));
        return t;
    }
};

// Every "template" a template names, nested ones too.
void Templates(const json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        if (auto it = node.find("template"); it != node.end() && it->is_string())
            out.insert(it->get<std::string>());
        // Goes into every member, even of an object that named a template itself, since its
        // children may name more.
        for (const auto& [key, value] : node.items()) Templates(value, out);
    } else if (node.is_array()) {
        for (const auto& value : node) Templates(value, out);
    }
}

// The first match wins. The pointer leads into the list, so the list must outlive it; null when no
// name matches.
const json* Named(const json& list, const std::string& name) {
    for (const json& o : list)
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

// Pads to three digits: 7 becomes 007, while 1234 keeps its four.
char Number3(int map, char (&t)[8]) {
    std::snprintf(t, sizeof t, "%03d", map);
    return t[0];
}

}  // namespace

const char* ModeName(Mode mode) {
    return mode == Mode::race ? "race" : "banana";
}

// The inverse of ModeName, matched exactly: "Race" with a capital throws.
Mode ParseMode(const std::string& text) {
    if (text == "race") return Mode::race;
    if (text == "banana") return Mode::banana;
    throw std::runtime_error("a mode is race or banana, not " + text);
}

std::string MapTemplate(Mode mode, int map) {
    char n[8];
    Number3(map, n);
    return mode == Mode::race ? std::string("Level/Racing/race_") + n + "_v01.json"
                              : std::string("Level/Banana/Bananas_") + n + "_v01.json";
}

// The map number is padded but k is not: race map 7 with k 2 gives
// Recordings/Racing/race_007_2.xml.
std::string RecordingFile(Mode mode, int map, int k) {
    char n[8];
    Number3(map, n);
    return mode == Mode::race
               ? std::string("Recordings/Racing/race_") + n + "_" + std::to_string(k) + ".xml"
               : std::string("Recordings/Banana/bananas_") + n + "_" + std::to_string(k) + ".xml";
}

std::string InputsHash(const fs::path& content, Mode mode, int map, const autopilot::Route* route) {
    Fnv f;
    f.Add("tool " + std::to_string(kToolVersion));
    const std::string mapText = Read(content / MapTemplate(mode, map));
    // The raw text counts, so even a change of whitespace gives another hash.
    f.Add(mapText);
    // The prefabs the map places, and the gate the chain puts at its end; nested ones in turn.
    std::set<std::string> seen, todo;
    Templates(engine::io::ParseJson(mapText), todo);
    todo.insert("Prefabs/Gate");
    while (!todo.empty()) {
        // Takes the smallest name first, so the order in which a file names its prefabs does not
        // affect the order of hashing.
        const std::string t = *todo.begin();
        todo.erase(todo.begin());
        // Hashes each prefab once, and ends the loop even if prefabs name each other in a circle.
        if (!seen.insert(t).second) continue;
        const std::string text = Read(content / (t + ".json"));
        f.Add(t);
        f.Add(text);
        std::set<std::string> more;
        Templates(engine::io::ParseJson(text), more);
        for (const auto& m : more)
            if (!seen.count(m)) todo.insert(m);
    }
    const json scene = engine::io::ParseJson(Read(content / "Scenes/Game.json"));
    const json objects = scene.value("objects", json::array());
    const json* ball = Named(objects, "TheBall");
    if (!ball) throw std::runtime_error("the game scene has no TheBall");
    // Only the ball's object counts, so other edits to the scene leave the hash alone. The dump
    // comes from parsed JSON, so layout does not matter either.
    f.Add(ball->dump());
    f.Add(Read(content / "ProjectSettings.json"));
    if (route) {
        std::string r = route->root;
        for (const auto& p : route->points) {
            char t[160];
            // Fixed at four decimals, so float noise below that does not normally change the hash.
            std::snprintf(t, sizeof t, "|%.4f,%.4f,%.4f,%.4f,%d,%d,", static_cast<double>(p.p.x),
                          static_cast<double>(p.p.y), static_cast<double>(p.p.z),
                          static_cast<double>(p.speed), p.jump ? 1 : 0, p.finish ? 1 : 0);
            r += t + p.mover;
        }
        f.Add(r);
    }
    return f.Hex();
}

int FrameCount(const std::string& recording) {
    int frames = 0;
    // The blank after the b keeps out longer names such as <ball.
    for (size_t at = recording.find("<b "); at != std::string::npos; at = recording.find("<b ", at + 3))
        ++frames;
    return frames;
}

Manifest ReadManifest(const fs::path& file) {
    const json doc = engine::io::ParseJson(Read(file));
    Manifest m;
    m.tool = doc.at("tool").get<int>();
    for (const json& e : doc.at("maps")) {
        MapEntry me;
        me.mode = ParseMode(e.at("mode").get<std::string>());
        me.map = e.at("map").get<int>();
        me.seed = e.at("seed").get<uint64_t>();
        me.inputs = e.at("inputs").get<std::string>();
        for (const json& r : e.at("recordings")) {
            Recording rec;
            rec.file = r.at("file").get<std::string>();
            rec.style.index = r.at("style").get<int>();
            rec.style.lane = r.at("lane").get<float>();
            rec.style.corner = r.at("corner").get<float>();
            rec.style.cruise = r.at("cruise").get<float>();
            rec.frames = r.at("frames").get<int>();
            me.recordings.push_back(rec);
        }
        // The one optional key: without it the list stays empty, while a key read through at()
        // throws when missing.
        for (const json& d : e.value("dropped", json::array())) me.dropped.push_back(d.get<std::string>());
        m.maps.push_back(std::move(me));
    }
    return m;
}

void WriteManifest(const fs::path& file, const Manifest& m) {
    // One line per recording, so a change reads well in a diff.
    std::string out = "{\n  \"regenerate\": \"" + std::string(kRegenerate) +
                      "\",\n  \"tool\": " + std::to_string(m.tool) + ",\n  \"maps\": [";
    for (size_t i = 0; i < m.maps.size(); ++i) {
        const MapEntry& e = m.maps[i];
        out += std::string(i ? "," : "") + "\n    {\"mode\": \"" + ModeName(e.mode) +
               "\", \"map\": " + std::to_string(e.map) + ", \"seed\": " + std::to_string(e.seed) +
               ", \"inputs\": \"" + e.inputs + "\",\n     \"recordings\": [";
        for (size_t k = 0; k < e.recordings.size(); ++k) {
            const Recording& r = e.recordings[k];
            char t[256];
            // Two decimals are enough for the values in the style tables, such as -0.35; a finer
            // value would come back rounded.
            std::snprintf(t, sizeof t,
                          "%s\n       {\"file\": \"%s\", \"style\": %d, \"lane\": %.2f, \"corner\": %.2f, "
                          "\"cruise\": %.2f, \"frames\": %d}",
                          k ? "," : "", r.file.c_str(), r.style.index, static_cast<double>(r.style.lane),
                          static_cast<double>(r.style.corner), static_cast<double>(r.style.cruise), r.frames);
            out += t;
        }
        out += "],\n     \"dropped\": [";
        // Dumped through the JSON library, which adds the quotes and escapes whatever the free
        // text holds.
        for (size_t k = 0; k < e.dropped.size(); ++k) out += (k ? ", " : "") + json(e.dropped[k]).dump();
        out += "]}";
    }
    out += "\n  ]\n}\n";
    std::ofstream(file, std::ios::trunc) << out;
}

}  // namespace rivals
