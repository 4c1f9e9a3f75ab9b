#pragma once
// PathTween: moves a transform along a Catmull-Rom curve that starts at its position when the
// tween starts playing and passes through the given points, at constant speed along the curve.
#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class PathTween : public TweenCore {
  public:
    PathTween(const Ref<Transform>& t, std::vector<glm::vec3> points, Nanos duration, bool local);
    Nanos LoopLength() const override { return duration_; }

  protected:
    void Begin() override;
    void Seek(Nanos pos, int64_t loop) override;

  private:
    Ref<Transform> transform_;
    std::vector<glm::vec3> points_;
    std::unique_ptr<CatmullRomPath> path_;
    Nanos duration_;
    bool local_;
};

}  // namespace engine
