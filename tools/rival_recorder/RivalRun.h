#pragma once
// One rival run, in this process: the real game headless from scene 0 on a fresh data folder
// with the developer tools on. On the home screen the recording panel is shown (f12) and the
// mode's button tapped; the recording starts in the frame the run starts, and the finish trigger
// (a race) or the end of the banana clock, which press the panel's record toggle, stop and save
// it. The pilot steers with one finger through the run's scripted input, as for the proofs.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "tools/autopilot/Route.h"
#include "tools/rival_recorder/Style.h"

namespace rivals {

struct RunRequest {
    Mode mode = Mode::race;
    int map = 1;  // from 1
    uint64_t seed = 1;
    Style style;
    std::filesystem::path content;                   // a content folder whose scene lists no rival recordings
    std::filesystem::path work;                      // a scratch folder (the data folder lives there)
    std::filesystem::path out;                       // where the recording goes
    std::map<std::string, autopilot::Route> routes;  // the shaped route of the map, by root name
    std::string mapRoot;                             // the root name of the map's template
    double limitSeconds = 90.0;
};

struct RunResult {
    bool recorded = false;  // saved, and kept: no death
    std::string why;        // why not
    std::string builtMap;   // the root name of the map the mode built ("" if none)
    int frames = 0;         // "b" elements of the recording
    int deaths = 0;
};

RunResult RecordRun(const RunRequest& request);

}  // namespace rivals
