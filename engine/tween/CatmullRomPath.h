#pragma once
// CatmullRomPath: a smooth curve through every given point (uniform Catmull-Rom; the end
// tangents come from mirrored points). Positions along it are taken at constant speed: At(0.5)
// is halfway along the curve's length, whatever the spacing of the points.
#include <vector>

#include "engine/math/Types.h"

namespace engine {

class CatmullRomPath {
  public:
    explicit CatmullRomPath(std::vector<glm::vec3> points);

    // t in [0, 1] (clamped): 0 is exactly the first point and 1 exactly the last.
    glm::vec3 At(float t) const;
    float Length() const { return length_; }
    const std::vector<glm::vec3>& points() const { return points_; }

  private:
    glm::vec3 Segment(size_t i, float u) const;

    struct Sample {
        float distance;  // along the curve from the first point
        size_t segment;
        float u;
    };
    std::vector<glm::vec3> points_;
    std::vector<Sample> samples_;
    float length_ = 0.0f;
};

}  // namespace engine
