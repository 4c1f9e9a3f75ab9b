/*
 * Turns a folder tree of route JSON files into one map that a caller can search by root name or by
 * resource path. LoadRoutes walks the tree, parses each file under a size cap, checks its shape,
 * and hands its point lists to Points, which reads coordinates and speeds through Number. The
 * first bad file ends the whole load with an exception, so no partial map is returned.
 */
#include "tools/autopilot/Route.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "engine/io/InputFile.h"
#include "engine/io/InputJson.h"

namespace autopilot {

namespace {
// 1 << 20 is 1,048,576 bytes, the limit handed to ReadFile for one route file.
constexpr std::uint64_t kMaxRouteBytes = 1u << 20;

float Number(const nlohmann::json& v, const std::string& file) {
    if (!v.is_number()) throw std::runtime_error(file + ": a route number is not a number");
    return v.get<float>();
}

std::vector<RoutePoint> Points(const nlohmann::json& list, const std::string& file) {
    std::vector<RoutePoint> points;
    for (const auto& p : list) {
        RoutePoint rp;
        const auto& at = p.at("p");
        if (!at.is_array() || at.size() != 3) throw std::runtime_error(file + ": a point is not [x, y, z]");
        rp.p = {Number(at[0], file), Number(at[1], file), Number(at[2], file)};
        rp.speed = Number(p.at("speed"), file);
        // These three may be left out: a plain point has no jump, no finish and an empty mover
        // name.
        rp.jump = p.value("jump", false);
        rp.finish = p.value("finish", false);
        rp.mover = p.value("mover", "");
        points.push_back(rp);
    }
    return points;
}

constexpr std::string_view kMiniMaps = "Level/MiniMap/";
}  // namespace

std::map<std::string, Route> LoadRoutes(const std::string& dir) {
    std::map<std::string, Route> routes;
    if (!std::filesystem::is_directory(dir)) throw std::runtime_error("no route folder " + dir);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string file = entry.path().string();
        const nlohmann::json doc =
            engine::io::ParseJson(engine::io::ReadFile(file, kMaxRouteBytes, "route file"));
        Route r;
        r.course = doc.value("course", "");
        r.root = doc.value("root", "");
        // The contains test must come first: on a const json, operator[] with an absent key is
        // undefined.
        if (r.root.empty() || !doc.contains("points") || !doc["points"].is_array() ||
            doc["points"].size() < 2)
            throw std::runtime_error(file + ": a route needs its root and at least two points");
        r.points = Points(doc["points"], file);
        if (doc.contains("entry")) {
            if (!doc["entry"].is_array() || doc["entry"].size() < 2)
                throw std::runtime_error(file + ": an entry road needs at least two points");
            r.entry = Points(doc["entry"], file);
        }
        // This one copies, since r is still needed below. A course "Level/MiniMap/001_v01" is
        // stored here only, leaving the key "001_v01" to a designed level.
        if (!r.course.empty()) routes[r.course] = r;
        if (!r.course.starts_with(kMiniMaps)) routes[r.root] = std::move(r);
    }
    return routes;
}

}  // namespace autopilot
