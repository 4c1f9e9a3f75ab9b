#include "tools/rival_recorder/Style.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "engine/io/InputFile.h"
#include "engine/io/InputJson.h"

namespace rivals {

namespace {

using engine::math::Vec3;

// The speed a banana rival rolls at before its style's factor (units/s): slower than a race, so
// that it can stop on a banana the clock leaves it time for.
constexpr float kBananaSpeed = 7.0f;
constexpr float kMinSpeed = 3.0f;
constexpr float kMaxSpeed = 21.0f;
constexpr std::uint64_t kMaxTemplateBytes = 8u << 20;

Vec3 Flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

// The horizontal right of a direction of travel (forward +Z has right +X).
Vec3 RightOf(const Vec3& dir) {
    const Vec3 f = Flat(dir);
    const float len = std::hypot(f.x, f.z);
    if (len < 1e-5f) return {0.0f, 0.0f, 0.0f};
    return {f.z / len, 0.0f, -f.x / len};
}

float Clamp(float speed) {
    return std::clamp(speed, kMinSpeed, kMaxSpeed);
}

}  // namespace

const std::vector<Style>& Styles(Mode mode) {
    static const std::vector<Style> race = {
        {0, 0.0f, 1.0f, 1.0f},    {1, -1.2f, 0.9f, 0.95f}, {2, 1.2f, 1.1f, 1.0f},     {3, -0.6f, 1.0f, 0.9f},
        {4, 0.6f, 0.85f, 1.05f},  {5, -1.8f, 1.0f, 0.97f}, {6, 1.8f, 0.95f, 0.92f},   {7, 0.3f, 0.8f, 0.88f},
        {8, -0.3f, 1.15f, 1.02f}, {9, 0.9f, 0.9f, 0.85f},  {10, -0.9f, 1.05f, 0.93f}, {11, 0.0f, 0.75f, 0.8f},
    };
    static const std::vector<Style> banana = {
        {0, 0.0f, 1.0f, 1.0f},  {1, -0.35f, 1.0f, 0.85f}, {2, 0.35f, 1.0f, 1.15f}, {3, -0.2f, 1.0f, 0.75f},
        {4, 0.2f, 1.0f, 1.25f}, {5, 0.0f, 1.0f, 0.9f},    {6, 0.3f, 1.0f, 1.05f},  {7, -0.3f, 1.0f, 0.95f},
        {8, 0.1f, 1.0f, 0.8f},  {9, -0.1f, 1.0f, 1.2f},
    };
    return mode == Mode::race ? race : banana;
}

std::string Describe(const Style& s) {
    char text[96];
    std::snprintf(text, sizeof text, "lane %.2f, corner %.2f, cruise %.2f", static_cast<double>(s.lane),
                  static_cast<double>(s.corner), static_cast<double>(s.cruise));
    return text;
}

autopilot::Route ShapeRace(const autopilot::Route& route, const Style& s) {
    autopilot::Route out = route;
    auto& pts = out.points;
    float cruise = 0.0f;
    for (const auto& p : route.points)
        if (!p.jump) cruise = std::max(cruise, p.speed);
    Vec3 lastDir(0.0f, 0.0f, 1.0f);
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto& src = route.points;
        // The direction of travel at a point: from the one before to the one after, so a lane
        // keeps its side round a turn.
        const Vec3 before = src[i > 0 ? i - 1 : i].p, after = src[i + 1 < src.size() ? i + 1 : i].p;
        Vec3 dir = Flat(after - before);
        if (std::hypot(dir.x, dir.z) < 1e-4f) dir = lastDir;
        lastDir = dir;
        pts[i].p = src[i].p + RightOf(dir) * s.lane;
        if (src[i].jump) continue;  // the speed that clears the gap
        const bool slow = src[i].speed < 0.95f * cruise;
        pts[i].speed = Clamp(src[i].speed * (slow ? s.corner : s.cruise));
    }
    return out;
}

autopilot::Route BananaRoute(const std::filesystem::path& mapTemplate, const Style& s) {
    const std::string file = mapTemplate.string();
    const nlohmann::json doc =
        engine::io::ParseJson(engine::io::ReadFile(file, kMaxTemplateBytes, "map template"));
    autopilot::Route r;
    r.root = doc.value("name", "");
    Vec3 start(0.0f);
    bool haveStart = false;
    std::vector<Vec3> bananas;
    auto position = [&](const nlohmann::json& child) {
        const auto& t = child.value("transform", nlohmann::json::object());
        const auto& p = t.value("position", nlohmann::json::array({0, 0, 0}));
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
            throw std::runtime_error(file + ": " + child.value("name", "?") + " has no position [x, y, z]");
        return Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    };
    // The pickups and the start anchor stand as children of the map's root.
    for (const auto& child : doc.value("children", nlohmann::json::array())) {
        if (child.value("name", "") == "Level Start") {
            start = position(child);
            haveStart = true;
        } else if (child.value("template", "") == "Prefabs/Banana") {
            bananas.push_back(position(child));
        }
    }
    if (r.root.empty() || !haveStart || bananas.empty())
        throw std::runtime_error(file + ": a banana map needs its root name, \"Level Start\" and a banana");

    const float speed = Clamp(kBananaSpeed * s.cruise);
    Vec3 at = start;
    r.points.push_back({start, speed, false, false, ""});
    while (!bananas.empty()) {
        size_t best = 0;
        float bestD = std::numeric_limits<float>::max();
        for (size_t i = 0; i < bananas.size(); ++i) {
            const Vec3 d = Flat(bananas[i] - at);
            const float dist = std::hypot(d.x, d.z);
            if (dist < bestD) {
                bestD = dist;
                best = i;
            }
        }
        const Vec3 next = bananas[best];
        bananas.erase(bananas.begin() + static_cast<std::ptrdiff_t>(best));
        r.points.push_back({next + RightOf(next - at) * s.lane, speed, false, false, ""});
        at = next;
    }
    // Still on the last banana until the clock ends the run.
    r.points.back().speed = 0.0f;
    r.points.back().finish = true;
    return r;
}

}  // namespace rivals
