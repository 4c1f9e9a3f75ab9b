/*
 * Stores keys sorted by time and evaluates the curve between them. SetKeys and AddKey maintain the
 * order that the binary searches in Evaluate and AddKey depend on; the factory functions go
 * through the constructor and so through SetKeys.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // Stability matters for keys sharing a time: their given order decides which value holds from
    // the jump on.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope, so the curve collapses to one key with the
    // end value.
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({Keyframe(t0, v), Keyframe(t1, v)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (std::isnan(time)) return keys_.front().value;
    if (time <= keys_.front().time) {
        // At the first time a jump's later key counts, so fall through when keys share it.
        if (time < keys_.front().time || keys_.size() == 1 || keys_[1].time != time)
            return keys_.front().value;
    }
    if (time >= keys_.back().time) return keys_.back().value;

    // Finds the first key strictly later than time. The checks above ensure there is one and that
    // a key precedes it, so k0.time <= time < k1.time and dt is positive. With several keys at one
    // time, k0 is the last of them.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    float dt = k1.time - k0.time;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. For
    // Linear(0, 0, 2, 4) at time 1, s is 0.5 and the terms are 0 + 0.5 + 2 - 0.5 = 2.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto pos = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                [](const Keyframe& k, float t) { return k.time < t; });
    // Refusing equal times means a jump can be made through SetKeys but not here. With keys at 0,
    // 1 and 2, adding 1.5 returns index 2 and adding 1 returns -1.
    if (pos != keys_.end() && pos->time == key.time) return -1;
    pos = keys_.insert(pos, key);
    return static_cast<int>(pos - keys_.begin());
}

bool AnimationCurve::RemoveKey(std::size_t index) {
    if (index >= keys_.size()) return false;
    // Later keys move down by one index.
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

}  // namespace engine::math
