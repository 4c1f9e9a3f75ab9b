#pragma once
// Tweens: the tween engine. Creating a tween starts it; the engine advances every running tween
// once per frame, in creation order, in the frame loop's tween phase (after routines). A tween
// first advances on the frame after it was created, starts from the clock of its creation
// (scaled frame clock, or unscaled for SetUnscaled), and completes at the first frame whose
// clock is at or past start + delay + duration.
//
// Transform tweens target their transform (Kill(transform) stops them). Kill and IsTweening see
// tweens the engine plays itself, sequences included, not the children inside a sequence.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class Tweens {
  public:
    // Value tweens. The setter is an owner-bound action, or an owner plus a function: the owner is
    // then the tween's target, and the tween stops silently with it.
    static Tween Float(float from, float to, float duration, ActionOf<float> setter);
    static Tween Float(float from, float to, float duration, const Ref<Object>& owner,
                       std::function<void(float)> fn);
    static Tween Vector2(const glm::vec2& from, const glm::vec2& to, float duration,
                         ActionOf<glm::vec2> setter);
    static Tween Vector2(const glm::vec2& from, const glm::vec2& to, float duration, const Ref<Object>& owner,
                         std::function<void(glm::vec2)> fn);
    static Tween Vector3(const glm::vec3& from, const glm::vec3& to, float duration,
                         ActionOf<glm::vec3> setter);
    static Tween Vector3(const glm::vec3& from, const glm::vec3& to, float duration, const Ref<Object>& owner,
                         std::function<void(glm::vec3)> fn);
    // Colours are RGBA.
    static Tween Color(const glm::vec4& from, const glm::vec4& to, float duration,
                       ActionOf<glm::vec4> setter);
    static Tween Color(const glm::vec4& from, const glm::vec4& to, float duration, const Ref<Object>& owner,
                       std::function<void(glm::vec4)> fn);

    // Any property of float, vec2, vec3, vec4 or quaternion type, from the getter's value when
    // the tween starts playing: how other modules add their tween kinds (alpha, fill, camera).
    // The getter and setter run only while `target` lives (when one is given).
    template <class T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, const T& to, float duration,
                    const Ref<Object>& target = {}) {
        auto core = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), to,
                                                    SecondsToNanos(duration));
        core->target = target;
        return Start(core);
    }

    // Transform tweens: world position, local position, one axis of either (the other axes
    // keep their live values).
    static Tween Move(const Ref<Transform>& t, const glm::vec3& to, float duration);
    static Tween MoveLocal(const Ref<Transform>& t, const glm::vec3& to, float duration);
    static Tween MoveX(const Ref<Transform>& t, float to, float duration);
    static Tween MoveY(const Ref<Transform>& t, float to, float duration);
    static Tween MoveZ(const Ref<Transform>& t, float to, float duration);
    static Tween MoveLocalX(const Ref<Transform>& t, float to, float duration);
    static Tween MoveLocalY(const Ref<Transform>& t, float to, float duration);
    static Tween MoveLocalZ(const Ref<Transform>& t, float to, float duration);
    // To the rotation of `euler` (degrees) along the shorter arc; with `relative`, the Euler
    // angles themselves are tweened by adding `euler` (so 360 about Y is one full turn).
    static Tween Rotate(const Ref<Transform>& t, const glm::vec3& euler, float duration,
                        bool relative = false);
    static Tween RotateLocal(const Ref<Transform>& t, const glm::vec3& euler, float duration,
                             bool relative = false);
    // Local scale.
    static Tween Scale(const Ref<Transform>& t, float uniform, float duration);
    static Tween Scale(const Ref<Transform>& t, const glm::vec3& to, float duration);
    static Tween ScaleX(const Ref<Transform>& t, float to, float duration);
    static Tween ScaleY(const Ref<Transform>& t, float to, float duration);
    static Tween ScaleZ(const Ref<Transform>& t, float to, float duration);
    // Along a Catmull-Rom curve from the current position through `points`, at constant speed.
    static Tween Path(const Ref<Transform>& t, std::vector<glm::vec3> points, float duration,
                      bool local = false);

    // An empty sequence; bound to `owner`, it dies with it.
    static engine::Sequence Sequence();
    static engine::Sequence Sequence(const Ref<Object>& owner);

    // Starts a tween of any kind (the way to add new ones).
    static Tween Start(std::shared_ptr<TweenCore> core);

    // Kill every tween with this id / target; with `complete`, each first jumps to its end.
    static void Kill(const std::string& id, bool complete = false);
    static void Kill(const Ref<Object>& target, bool complete = false);
    static bool IsTweening(const std::string& id);
    static bool IsTweening(const Ref<Object>& target);
    static void KillAll(bool complete = false);
    static int ActiveCount();

    // One pass of the engine (the frame loop's tween phase).
    static void Update();
    // Drops every tween without callbacks (runtime reset).
    static void Clear();
};

}  // namespace engine
