#pragma once
// A keyframed curve: value against time, cubic Hermite between neighbouring keys.
//
// Evaluation rules:
// - between two keys the curve is the cubic Hermite segment through both values, leaving the
//   first key with its outTangent and arriving at the second with its inTangent (slopes in value
//   per unit of time);
// - a non-finite tangent on either side of a segment makes it a step: the first key's value
//   holds until the second key's time;
// - before the first key the curve holds the first key's value, after the last key the last
//   key's value (clamped, no extrapolation or looping);
// - an empty curve evaluates to 0; a single key gives its value everywhere.
// Keys are kept sorted by time. Two keys may share a time (a jump): at that time, and after it,
// the later one counts.
#include <cstddef>
#include <vector>

namespace engine::math {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    Keyframe() = default;
    Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time (stably).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1): both tangents are the slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // The constant value v from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);
    // An S-shaped ease from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;

    // Inserts a key in time order and returns its index; a key at a time that already has one is
    // refused (returns -1, the curve unchanged).
    int AddKey(const Keyframe& key);
    // Removes the key at index; false when the index is out of range.
    bool RemoveKey(std::size_t index);
    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    std::size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }

    bool operator==(const AnimationCurve&) const = default;

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine::math
