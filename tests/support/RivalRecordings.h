#pragma once
// Run recordings made up for the rival tests, in the format the recorder writes: a ball that rolls
// at a steady pace along a polyline, one sample per physics step. Each test writes the ones it
// needs under the names the scene lists, so no test depends on the packaged recordings.
#include <glm/glm.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

inline std::string RecordingVector(const glm::vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "%.5f;%.5f;%.5f", v.x, v.y, v.z);
    return text;
}

// The position of step `i` of `frames` along `points` at a steady pace (the first step at the
// first point, the last at the last).
inline glm::vec3 PointAlong(const std::vector<glm::vec3>& points, int i, int frames) {
    float total = 0.0f;
    for (size_t k = 1; k < points.size(); ++k) total += glm::length(points[k] - points[k - 1]);
    float at = frames > 1 ? total * static_cast<float>(i) / static_cast<float>(frames - 1) : 0.0f;
    for (size_t k = 1; k < points.size(); ++k) {
        const float leg = glm::length(points[k] - points[k - 1]);
        if (at <= leg || k + 1 == points.size())
            return leg > 0.0f ? points[k - 1] + (points[k] - points[k - 1]) * (std::min(at, leg) / leg)
                              : points[k];
        at -= leg;
    }
    return points.front();
}

// `frames` steps along `points` (at least one point), stepped at `step` seconds.
inline std::string PathRecording(const std::vector<glm::vec3>& points, int frames, float step = 0.02f) {
    std::string ball;
    for (int i = 0; i < frames; ++i) {
        const glm::vec3 p = PointAlong(points, i, frames);
        const glm::vec3 next = PointAlong(points, std::min(i + 1, frames - 1), frames);
        const glm::vec3 vel = (next - p) / step;
        const float speed = glm::length(vel);
        const glm::vec3 heading = speed > 1e-5f ? vel / speed : glm::vec3(0, 0, 1);
        // Rolling without slipping on a ball of radius 0.5: spin about the axis right of the way.
        const glm::vec3 avel = glm::vec3(heading.z, 0.0f, -heading.x) * (speed / 0.5f);
        ball += "<b pos=\"" + RecordingVector(p) + "\" rot=\"1.00000;0.00000;0.00000;0.00000\" vel=\"" +
                RecordingVector(vel) + "\" avel=\"" + RecordingVector(avel) + "\" heading=\"" +
                RecordingVector(heading) + "\"/>";
    }
    return "<GameRecord><BallData>" + ball + "</BallData><TouchData></TouchData></GameRecord>";
}

// Writes `text` as the text resource `path` ("Recordings/Racing/race_001_1") under `root`.
inline void WriteRecording(const std::filesystem::path& root, const std::string& path,
                           const std::string& text) {
    const std::filesystem::path file = root / (path + ".xml");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace testing_support
