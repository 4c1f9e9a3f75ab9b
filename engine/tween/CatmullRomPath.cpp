/*
 * Turns a list of points into a curve that is read by distance travelled. The constructor walks
 * each segment in small steps and stores the running length in samples_; At turns a fraction of
 * the whole length into a distance, finds the two samples around it and hands an interpolated u to
 * Segment. The tables are built once, in the constructor, and are only read after that.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace engine {

namespace {
// Samples per segment for the arc-length table: a few millimetres of error on a course piece.
constexpr int kSamplesPerSegment = 24;
}  // namespace

CatmullRomPath::CatmullRomPath(std::vector<glm::vec3> points) : points_(std::move(points)) {
    // With fewer than two points samples_ stays empty and length_ zero; At answers those cases
    // before it searches.
    if (points_.size() < 2) return;
    samples_.push_back({0.0f, 0, 0.0f});
    glm::vec3 prev = points_[0];
    for (size_t s = 0; s + 1 < points_.size(); ++s) {
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            float u = static_cast<float>(k) / kSamplesPerSegment;
            glm::vec3 p = Segment(s, u);
            length_ += glm::length(p - prev);
            samples_.push_back({length_, s, u});
            prev = p;
        }
    }
}

glm::vec3 CatmullRomPath::Segment(size_t i, float u) const {
    const size_t n = points_.size();
    const glm::vec3& p1 = points_[i];
    const glm::vec3& p2 = points_[i + 1];
    // An end segment lacks an outer neighbour, so one is mirrored: p1 = 0 and p2 = 4 give p0 = -4.
    glm::vec3 p0 = i > 0 ? points_[i - 1] : 2.0f * p1 - p2;
    glm::vec3 p3 = i + 2 < n ? points_[i + 2] : 2.0f * p2 - p1;
    float u2 = u * u;
    float u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

glm::vec3 CatmullRomPath::At(float t) const {
    if (points_.empty()) return glm::vec3(0.0f);
    if (!(t > 0.0f) || points_.size() == 1) return points_.front();
    if (t >= 1.0f) return points_.back();
    if (length_ <= 0.0f) return points_.back();
    float d = t * length_;
    auto it = std::lower_bound(samples_.begin(), samples_.end(), d,
                               [](const Sample& s, float v) { return s.distance < v; });
    if (it == samples_.begin()) return points_.front();
    if (it == samples_.end()) return points_.back();
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    float span = b.distance - a.distance;
    // With a at 2, b at 4 and d = 2.5, f is 0.25.
    float f = span > 0.0f ? (d - a.distance) / span : 0.0f;
    // a and b may lie in different segments only when a ends one (u = 1) and b is in the next.
    float ua = a.segment == b.segment ? a.u : 0.0f;
    return Segment(b.segment, ua + (b.u - ua) * f);
}

}  // namespace engine
