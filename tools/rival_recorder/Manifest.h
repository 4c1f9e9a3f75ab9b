#pragma once
// The manifest of the packaged rival recordings (tools/rival_recorder/manifest.json): per map the
// seed that names it, the hash of what its runs depend on, and per recording the style that made
// it and its number of frames. The build makes the recordings from it; `make rival-recordings`
// searches the styles again and writes it.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/autopilot/Route.h"
#include "tools/rival_recorder/Style.h"

namespace rivals {

// Bump when the tool's driving changes what a run records.
inline constexpr int kToolVersion = 2;
inline constexpr const char* kRegenerate = "make rival-recordings";

struct Recording {
    std::string file;  // below the content folder: "Recordings/Racing/race_001_1.xml"
    Style style;
    int frames = 0;
};

struct MapEntry {
    Mode mode = Mode::race;
    int map = 1;
    uint64_t seed = 1;
    std::string inputs;  // InputsHash of the map
    std::vector<Recording> recordings;
    std::vector<std::string> dropped;  // the styles tried and dropped, with why
};

struct Manifest {
    int tool = kToolVersion;
    std::vector<MapEntry> maps;
};

const char* ModeName(Mode mode);
// "race" or "banana"; throws on anything else.
Mode ParseMode(const std::string& text);

// The map's template path below the content folder ("Level/Racing/race_001_v01.json").
std::string MapTemplate(Mode mode, int map);
// The recording's path below the content folder, k from 1.
std::string RecordingFile(Mode mode, int map, int k);

// FNV-1a (64 bits) over what a map's runs depend on: the tool's version, the map's template and
// every prefab it places (nested ones too) with the gate, the player ball's object in the game
// scene, the project settings (physics step, layers) and the route the pilot follows.
std::string InputsHash(const std::filesystem::path& content, Mode mode, int map,
                       const autopilot::Route* route);

// The "b" elements (recorded steps) of a recording's text.
int FrameCount(const std::string& recording);

Manifest ReadManifest(const std::filesystem::path& file);
void WriteManifest(const std::filesystem::path& file, const Manifest& m);

}  // namespace rivals
