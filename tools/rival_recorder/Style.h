#pragma once
// How one rival drives: the same pilot as the course proofs, on a route shaped by a style. A race
// rival keeps a lane beside the course's route and takes the slow stretches (turns, movers) at
// its own pace; a banana rival rolls along the course to the nearest banana it has not taken yet.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/autopilot/Route.h"

namespace rivals {

enum class Mode { race, banana };

struct Style {
    int index = 0;
    float lane = 0.0f;    // sideways from the route, + to its right (units)
    float corner = 1.0f;  // factor on the speeds of the route's slow stretches
    float cruise = 1.0f;  // factor on its other speeds; a jump keeps the speed that clears it
};

// The styles in the order they are tried: the first five make a map's recordings unless one of
// them dies or runs out of time, and the next ones stand in.
const std::vector<Style>& Styles(Mode mode);

// "lane -1.20, corner 0.90, cruise 0.95": the manifest's and the messages' form.
std::string Describe(const Style& s);

// The race route moved sideways by the style's lane and timed by its speeds.
autopilot::Route ShapeRace(const autopilot::Route& route, const Style& s);

// The banana route of a map: the map's own route (in the map's frame) with its bananas (from the
// map's template) in their places along it, the nearest one not yet taken next; in the style's
// lane and speeds, ending at rest on the last banana.
autopilot::Route BananaRoute(const std::filesystem::path& mapTemplate, const autopilot::Route& course,
                             const Style& s);

}  // namespace rivals
