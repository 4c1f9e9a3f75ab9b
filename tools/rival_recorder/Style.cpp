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
    // Slower than a race: the bananas stand off the route's line, and the clock, not the finish,
    // ends the run.
    static const std::vector<Style> banana = {
        {0, 0.0f, 1.0f, 0.8f},  {1, -0.35f, 0.9f, 0.7f}, {2, 0.35f, 1.0f, 0.9f}, {3, -0.2f, 0.85f, 0.65f},
        {4, 0.2f, 1.0f, 1.0f},  {5, 0.0f, 0.8f, 0.75f},  {6, 0.3f, 0.9f, 0.85f}, {7, -0.3f, 1.0f, 0.95f},
        {8, 0.1f, 0.75f, 0.6f}, {9, -0.1f, 0.95f, 0.8f},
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

autopilot::Route BananaRoute(const std::filesystem::path& mapTemplate, const autopilot::Route& course,
                             const Style& s) {
    const std::string file = mapTemplate.string();
    const nlohmann::json doc =
        engine::io::ParseJson(engine::io::ReadFile(file, kMaxTemplateBytes, "map template"));
    std::vector<Vec3> bananas;
    // The pickups stand as children of the map's root.
    for (const auto& child : doc.value("children", nlohmann::json::array())) {
        if (child.value("template", "") != "Prefabs/Banana") continue;
        const auto& t = child.value("transform", nlohmann::json::object());
        const auto& p = t.value("position", nlohmann::json::array({0, 0, 0}));
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
            throw std::runtime_error(file + ": " + child.value("name", "?") + " has no position [x, y, z]");
        bananas.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    }
    if (bananas.empty()) throw std::runtime_error(file + ": a banana map needs a banana");
    if (course.points.size() < 2) throw std::runtime_error(file + ": the map's route has no stretch");

    // Where each banana lies along the course's route: its nearest stretch and the distance along
    // the route to there (the ground is the route's surface, so a banana on a lower stretch is
    // not taken for one on the stretch above it).
    struct Along {
        float s;
        size_t k;
        Vec3 p;
    };
    const auto& pts = course.points;
    std::vector<float> arc(pts.size(), 0.0f);
    for (size_t k = 1; k < pts.size(); ++k) {
        const Vec3 d = Flat(pts[k].p - pts[k - 1].p);
        arc[k] = arc[k - 1] + std::hypot(d.x, d.z);
    }
    std::vector<Along> along;
    for (const Vec3& b : bananas) {
        Along best{0.0f, 0, b};
        float bestD = std::numeric_limits<float>::max();
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
            const Vec3 ab = Flat(pts[k + 1].p - pts[k].p);
            const float len2 = ab.x * ab.x + ab.z * ab.z;
            const Vec3 ap = Flat(b - pts[k].p);
            const float t = len2 < 1e-8f ? 0.0f : std::clamp((ap.x * ab.x + ap.z * ab.z) / len2, 0.0f, 1.0f);
            const Vec3 q = pts[k].p + (pts[k + 1].p - pts[k].p) * t;
            const Vec3 off = Flat(b - q);
            const float d = std::hypot(off.x, off.z) + 2.0f * std::abs(b.y - q.y);
            if (d < bestD) {
                bestD = d;
                best = {arc[k] + std::sqrt(len2) * t, k, b};
            }
        }
        along.push_back(best);
    }
    // The nearest banana not yet taken comes next: along the route from the start, each next one
    // is the nearest of those still ahead.
    std::stable_sort(along.begin(), along.end(), [](const Along& x, const Along& y) { return x.s < y.s; });

    // The route's own points up to the last banana, each banana in its place among them at the
    // speed of its stretch; then the style's lane and speeds, and rest on the last banana.
    autopilot::Route merged;
    merged.course = course.course;
    merged.root = course.root;
    size_t next = 0;
    for (size_t k = 0; k < pts.size() && next < along.size(); ++k) {
        while (next < along.size() && along[next].s < arc[k]) {
            merged.points.push_back({along[next].p, pts[along[next].k].speed, false, false, ""});
            ++next;
        }
        if (next == along.size()) break;
        autopilot::RoutePoint p = pts[k];
        p.finish = false;
        merged.points.push_back(p);
    }
    for (; next < along.size(); ++next)
        merged.points.push_back({along[next].p, pts[along[next].k].speed, false, false, ""});
    autopilot::Route r = ShapeRace(merged, s);
    r.points.back().speed = 0.0f;
    r.points.back().finish = true;
    return r;
}

}  // namespace rivals
