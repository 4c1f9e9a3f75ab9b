/*
 * Plays a transform along a curve built when the tween begins. Begin puts the transform's current
 * position before the given points, and Seek turns eased progress into a point on that curve;
 * local_ picks the same space for reading and writing.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>

namespace engine {

PathTween::PathTween(const Ref<Transform>& t, std::vector<glm::vec3> points, Nanos duration, bool local)
    : transform_(t), points_(std::move(points)), duration_(duration), local_(local) {
    target = t;
}

void PathTween::Begin() {
    std::vector<glm::vec3> all;
    all.reserve(points_.size() + 1);
    all.push_back(local_ ? transform_->localPosition() : transform_->position());
    all.insert(all.end(), points_.begin(), points_.end());
    path_ = std::make_unique<CatmullRomPath>(std::move(all));
}

void PathTween::Seek(Nanos pos, int64_t loop) {
    if (!path_) return;
    // Overshooting eases stop at the ends of the curve; incremental loops shift it whole.
    glm::vec3 p = path_->At(std::clamp(EasedProgress(pos, loop), 0.0f, 1.0f));
    // A curve from x = 0 to x = 3 is shifted by 6 in loop 2.
    if (loopType == LoopType::Incremental)
        p += (path_->points().back() - path_->points().front()) * static_cast<float>(loop);
    if (local_)
        transform_->setLocalPosition(p);
    else
        transform_->setPosition(p);
}

}  // namespace engine
