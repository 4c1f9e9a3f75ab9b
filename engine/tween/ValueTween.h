#pragma once
// ValueTween<T>: tweens one value (float, vec2, vec3, vec4 or quaternion) through a setter. The
// start value is either given or read through a getter when the tween starts playing (after
// its delay), so a delayed tween starts from wherever the value is by then.
#include <functional>
#include <optional>
#include <utility>

#include "engine/math/Types.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// p = 0 gives exactly `from`, p = 1 exactly `to`; p outside [0, 1] extrapolates (back eases,
// incremental loops). Rotations turn along the shorter arc.
float Interpolate(float from, float to, double p);
glm::vec2 Interpolate(const glm::vec2& from, const glm::vec2& to, double p);
glm::vec3 Interpolate(const glm::vec3& from, const glm::vec3& to, double p);
glm::vec4 Interpolate(const glm::vec4& from, const glm::vec4& to, double p);
glm::quat Interpolate(const glm::quat& from, const glm::quat& to, double p);

// The end value of a relative tween: `delta` added to (for rotations: applied after) `from`.
template <class T>
T AddDelta(const T& from, const T& delta) {
    return from + delta;
}
inline glm::quat AddDelta(const glm::quat& from, const glm::quat& delta) {
    return from * delta;
}

template <class T>
class ValueTween : public TweenCore {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    // From the getter's value at the start of play to `to`.
    ValueTween(Getter getter, Setter setter, T to, Nanos duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), to_(to), duration_(duration) {}
    // From a given value.
    ValueTween(T from, T to, Setter setter, Nanos duration)
        : setter_(std::move(setter)), from_(from), to_(to), duration_(duration) {}

    // `to` is a change added to the start value rather than an end value.
    void SetRelative(bool relative) { relative_ = relative; }

    Nanos LoopLength() const override { return duration_; }

  protected:
    void Begin() override {
        if (getter_) from_ = getter_();
        if (relative_) to_ = AddDelta(from_, to_);
    }
    void Seek(Nanos pos, int64_t loop) override {
        if (setter_) setter_(Interpolate(from_, to_, Progress(pos, loop)));
    }

  private:
    Getter getter_;
    Setter setter_;
    T from_{};
    T to_{};
    Nanos duration_ = 0;
    bool relative_ = false;
};

}  // namespace engine
