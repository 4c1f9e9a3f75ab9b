/*
 * Creates tweens, keeps the list of running ones and advances them each frame. The factories wrap
 * a getter and setter, or fixed end values, in a core and pass it to Start, which adds it to
 * Running. Update, Kill, the queries and Clear all work from that list. Playing decides which
 * entries count, so a tween owned by a sequence is reached only through the sequence. Functions
 * that run callbacks walk a copy or a moved-out list, because a callback may start tweens and so
 * change the live one.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/math/Rotation.h"
#include "engine/time/Time.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/TweenModule.h"

namespace engine {

namespace {
// Running tweens, in creation order.
std::vector<std::shared_ptr<TweenCore>>& Running() {
    // A function-local static is built on first use, so Start works whichever module calls it
    // first.
    static std::vector<std::shared_ptr<TweenCore>> list;
    return list;
}

// Nested tweens are skipped because their sequence advances them on its own timeline.
bool Playing(const TweenCore& t) {
    return !t.ended() && !t.nested;
}

// With a target the tween stops silently once that object dies, and Kill and IsTweening can find
// it by that object.
template <class T>
Tween FromTo(const T& from, const T& to, float duration, const Ref<Object>& target,
             std::function<void(T)> fn) {
    auto core = std::make_shared<ValueTween<T>>(from, to, std::move(fn), SecondsToNanos(duration));
    core->target = target;
    return Tweens::Start(core);
}

// The tween gets an empty target here, so no object's death stops it unless SetTarget is called
// later.
template <class T>
Tween FromTo(const T& from, const T& to, float duration, ActionOf<T> setter) {
    return FromTo<T>(from, to, duration, Ref<Object>(), [setter = std::move(setter)](T v) { setter(v); });
}

// A missing transform costs a warning and an empty Tween; setup calls chained onto that handle do
// nothing.
bool Usable(const Ref<Transform>& t, const char* what) {
    if (t) return true;
    log::Warn("Tweens::{} on a missing transform", what);
    return false;
}

// Shared base of the transform tweens. It takes a getter instead of a start value, so the start
// can be read when the tween begins; a move appended to a sequence then starts from where the one
// before it left the transform.
template <class T>
Tween OnTransform(const Ref<Transform>& t, const char* what, std::function<T(Transform&)> get,
                  std::function<void(Transform&, T)> set, const T& to, float duration,
                  bool relative = false) {
    if (!Usable(t, what)) return {};
    auto core = std::make_shared<ValueTween<T>>([t, get] { return get(*t); }, [t, set](T v) { set(*t, v); },
                                                to, SecondsToNanos(duration));
    // Advance checks the target before it begins or seeks, so a dead transform stops the tween
    // before get or set dereferences t.
    core->target = t;
    core->SetRelative(relative);
    return Tweens::Start(core);
}

// One axis of a vector property; the other axes are read live on every step.
Tween Axis(const Ref<Transform>& t, const char* what, int axis, float to, float duration,
           glm::vec3 (Transform::*get)() const, void (Transform::*set)(const glm::vec3&)) {
    return OnTransform<float>(
        t, what, [get, axis](Transform& tr) { return (tr.*get)()[axis]; },
        [get, set, axis](Transform& tr, float v) {
            // Only one component is replaced in a freshly read vector, so a MoveX and a MoveY on
            // the same transform can run side by side without undoing each other.
            glm::vec3 p = (tr.*get)();
            p[axis] = v;
            (tr.*set)(p);
        },
        to, duration);
}

glm::vec3 LocalPosition(const Transform& t) {
    return t.localPosition();
}
glm::vec3 LocalScale(const Transform& t) {
    return t.localScale();
}

// The scale flag must steer the getter and the setter alike; reading one property and writing the
// other would mix scale with position. As in Axis, the vector is read again on each step to keep
// the other two components current.
Tween LocalAxis(const Ref<Transform>& t, const char* what, int axis, float to, float duration, bool scale) {
    return OnTransform<float>(
        t, what, [axis, scale](Transform& tr) { return (scale ? LocalScale(tr) : LocalPosition(tr))[axis]; },
        [axis, scale](Transform& tr, float v) {
            glm::vec3 p = scale ? LocalScale(tr) : LocalPosition(tr);
            p[axis] = v;
            if (scale)
                tr.setLocalScale(p);
            else
                tr.setLocalPosition(p);
        },
        to, duration);
}

Tween RotateImpl(const Ref<Transform>& t, const char* what, const glm::vec3& euler, float duration,
                 bool relative, bool local) {
    if (relative) {
        // A quaternion holds an orientation and no count of turns, so a full turn would equal no
        // turn at all. Relative rotations therefore run on the Euler angles as plain numbers,
        // which keep the size of the turn.
        return OnTransform<glm::vec3>(
            t, what, [local](Transform& tr) { return local ? tr.localEulerAngles() : tr.eulerAngles(); },
            [local](Transform& tr, glm::vec3 e) {
                if (local)
                    tr.setLocalEulerAngles(e);
                else
                    tr.setEulerAngles(e);
            },
            euler, duration, true);
    }
    // An absolute rotation has only an orientation to reach, so the angles are converted once and
    // the tween runs on quaternions.
    return OnTransform<glm::quat>(
        t, what, [local](Transform& tr) { return local ? tr.localRotation() : tr.rotation(); },
        [local](Transform& tr, glm::quat q) {
            if (local)
                tr.setLocalRotation(q);
            else
                tr.setRotation(q);
        },
        math::Euler(euler), duration);
}
}  // namespace

// The list shares ownership with the returned handle, so a tween plays on when the caller drops
// its handle. Installing the hooks here makes sure that something advances the list.
Tween Tweens::Start(std::shared_ptr<TweenCore> core) {
    if (!core) return {};
    tween::InstallHooks();
    Running().push_back(core);
    return Tween(std::move(core));
}

Tween Tweens::Float(float from, float to, float duration, ActionOf<float> setter) {
    return FromTo<float>(from, to, duration, std::move(setter));
}
// The owner is stored as the tween's target, so fn is no longer called by Advance once the owner
// is gone; the same holds for the vector and colour versions that take an owner.
Tween Tweens::Float(float from, float to, float duration, const Ref<Object>& owner,
                    std::function<void(float)> fn) {
    return FromTo<float>(from, to, duration, owner, std::move(fn));
}
Tween Tweens::Vector2(const glm::vec2& from, const glm::vec2& to, float duration,
                      ActionOf<glm::vec2> setter) {
    return FromTo<glm::vec2>(from, to, duration, std::move(setter));
}
Tween Tweens::Vector2(const glm::vec2& from, const glm::vec2& to, float duration, const Ref<Object>& owner,
                      std::function<void(glm::vec2)> fn) {
    return FromTo<glm::vec2>(from, to, duration, owner, std::move(fn));
}
Tween Tweens::Vector3(const glm::vec3& from, const glm::vec3& to, float duration,
                      ActionOf<glm::vec3> setter) {
    return FromTo<glm::vec3>(from, to, duration, std::move(setter));
}
Tween Tweens::Vector3(const glm::vec3& from, const glm::vec3& to, float duration, const Ref<Object>& owner,
                      std::function<void(glm::vec3)> fn) {
    return FromTo<glm::vec3>(from, to, duration, owner, std::move(fn));
}
Tween Tweens::Color(const glm::vec4& from, const glm::vec4& to, float duration, ActionOf<glm::vec4> setter) {
    return FromTo<glm::vec4>(from, to, duration, std::move(setter));
}
Tween Tweens::Color(const glm::vec4& from, const glm::vec4& to, float duration, const Ref<Object>& owner,
                    std::function<void(glm::vec4)> fn) {
    return FromTo<glm::vec4>(from, to, duration, owner, std::move(fn));
}

// Works in world space; MoveLocal below does the same relative to the parent, and the two should
// not be mixed on one transform at the same time, as both write its position.
Tween Tweens::Move(const Ref<Transform>& t, const glm::vec3& to, float duration) {
    return OnTransform<glm::vec3>(
        t, "Move", [](Transform& tr) { return tr.position(); },
        [](Transform& tr, glm::vec3 v) { tr.setPosition(v); }, to, duration);
}
Tween Tweens::MoveLocal(const Ref<Transform>& t, const glm::vec3& to, float duration) {
    return OnTransform<glm::vec3>(
        t, "MoveLocal", [](Transform& tr) { return tr.localPosition(); },
        [](Transform& tr, glm::vec3 v) { tr.setLocalPosition(v); }, to, duration);
}
// The index picks the component: 0 is x, 1 is y and 2 is z, here and in the local and scale
// versions.
Tween Tweens::MoveX(const Ref<Transform>& t, float to, float duration) {
    return Axis(t, "MoveX", 0, to, duration, &Transform::position, &Transform::setPosition);
}
Tween Tweens::MoveY(const Ref<Transform>& t, float to, float duration) {
    return Axis(t, "MoveY", 1, to, duration, &Transform::position, &Transform::setPosition);
}
Tween Tweens::MoveZ(const Ref<Transform>& t, float to, float duration) {
    return Axis(t, "MoveZ", 2, to, duration, &Transform::position, &Transform::setPosition);
}
Tween Tweens::MoveLocalX(const Ref<Transform>& t, float to, float duration) {
    return LocalAxis(t, "MoveLocalX", 0, to, duration, false);
}
Tween Tweens::MoveLocalY(const Ref<Transform>& t, float to, float duration) {
    return LocalAxis(t, "MoveLocalY", 1, to, duration, false);
}
Tween Tweens::MoveLocalZ(const Ref<Transform>& t, float to, float duration) {
    return LocalAxis(t, "MoveLocalZ", 2, to, duration, false);
}
// The last argument of RotateImpl selects the space: false for world, true for local.
Tween Tweens::Rotate(const Ref<Transform>& t, const glm::vec3& euler, float duration, bool relative) {
    return RotateImpl(t, "Rotate", euler, duration, relative, false);
}
Tween Tweens::RotateLocal(const Ref<Transform>& t, const glm::vec3& euler, float duration, bool relative) {
    return RotateImpl(t, "RotateLocal", euler, duration, relative, true);
}
// One factor is spread over all three axes, so 2 becomes (2, 2, 2) and a non-uniform scale ends up
// uniform.
Tween Tweens::Scale(const Ref<Transform>& t, float uniform, float duration) {
    return Scale(t, glm::vec3(uniform), duration);
}
Tween Tweens::Scale(const Ref<Transform>& t, const glm::vec3& to, float duration) {
    return OnTransform<glm::vec3>(
        t, "Scale", [](Transform& tr) { return tr.localScale(); },
        [](Transform& tr, glm::vec3 v) { tr.setLocalScale(v); }, to, duration);
}
Tween Tweens::ScaleX(const Ref<Transform>& t, float to, float duration) {
    return LocalAxis(t, "ScaleX", 0, to, duration, true);
}
Tween Tweens::ScaleY(const Ref<Transform>& t, float to, float duration) {
    return LocalAxis(t, "ScaleY", 1, to, duration, true);
}
Tween Tweens::ScaleZ(const Ref<Transform>& t, float to, float duration) {
    return LocalAxis(t, "ScaleZ", 2, to, duration, true);
}
// No target is set here because PathTween's constructor does it. The check comes first so that a
// path is not started on a missing transform.
Tween Tweens::Path(const Ref<Transform>& t, std::vector<glm::vec3> points, float duration, bool local) {
    if (!Usable(t, "Path")) return {};
    return Start(std::make_shared<PathTween>(t, std::move(points), SecondsToNanos(duration), local));
}

// Start's own result is a plain Tween, so the handle is built from the core again to give access
// to the sequence calls. The return type is qualified because inside Tweens the name Sequence
// means this method.
engine::Sequence Tweens::Sequence() {
    auto core = std::make_shared<SequenceCore>();
    Start(core);
    return engine::Sequence(core);
}
// With an owner the whole timeline stops when that object dies, since its children advance only
// through it.
engine::Sequence Tweens::Sequence(const Ref<Object>& owner) {
    auto core = std::make_shared<SequenceCore>();
    core->target = owner;
    Start(core);
    return engine::Sequence(core);
}

namespace {
// Playing is tested just before each kill, not up front, because the completion of one tween may
// already have ended another further on in the copy.
template <class Pred>
void KillWhere(Pred pred, bool complete) {
    // A copy: completion actions may start or kill tweens.
    auto list = Running();
    for (auto& t : list)
        if (Playing(*t) && pred(*t)) t->Kill(complete);
}
// The predicates only read, so the live list can be walked without a copy.
template <class Pred>
bool AnyWhere(Pred pred) {
    for (auto& t : Running())
        if (Playing(*t) && pred(*t)) return true;
    return false;
}
}  // namespace

// Ids need not be unique: each playing tween with this id is killed, but not one nested in a
// sequence.
void Tweens::Kill(const std::string& id, bool complete) {
    KillWhere([&id](const TweenCore& t) { return t.id == id; }, complete);
}
void Tweens::Kill(const Ref<Object>& target, bool complete) {
    // An empty ref names no object; without this test it would be compared with the empty targets
    // of tweens that have none.
    if (target.empty()) return;
    KillWhere([&target](const TweenCore& t) { return t.target == target; }, complete);
}
bool Tweens::IsTweening(const std::string& id) {
    return AnyWhere([&id](const TweenCore& t) { return t.id == id; });
}
bool Tweens::IsTweening(const Ref<Object>& target) {
    if (target.empty()) return false;
    // A tween whose target has died stays in the list until its next Advance, so it is left out
    // explicitly.
    return AnyWhere([&target](const TweenCore& t) { return t.target == target && !t.TargetLost(); });
}
void Tweens::KillAll(bool complete) {
    KillWhere([](const TweenCore&) { return true; }, complete);
}
// A sequence with five children counts as one.
int Tweens::ActiveCount() {
    return static_cast<int>(std::count_if(Running().begin(), Running().end(),
                                          [](const std::shared_ptr<TweenCore>& t) { return Playing(*t); }));
}

// The frame number and both clocks are read once, so all tweens in a pass see the same moment even
// if callbacks take long.
void Tweens::Update() {
    const int frame = Time::state().frame;
    const Nanos scaled = Time::frameTimeNs();
    const Nanos unscaled = Time::unscaledTimeNs();
    // A copy: callbacks start and kill tweens; the new ones first advance next frame.
    auto list = Running();
    for (auto& t : list) {
        // Skipping the creation frame leaves time to set the delay, ease or id and to add the
        // tween to a sequence before it first moves. Playing is tested on each turn since an
        // earlier callback may have killed this one.
        if (!Playing(*t) || t->createdFrame == frame) continue;
        // The clock and the start must follow the same unscaled flag, or their difference would
        // mix two time scales.
        t->Advance(t->unscaled ? unscaled : scaled, t->start());
    }
    // The sweep works on the live list, so tweens started during the pass are kept. It also drops
    // tweens that were nested meanwhile; their sequence holds them from then on.
    auto& running = Running();
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](const std::shared_ptr<TweenCore>& t) { return !Playing(*t); }),
                  running.end());
}

// The list is taken out before anything is stopped, so a tween started during the loop would go
// into the new list and not disturb the walk. No OnComplete runs, but completions are still
// completed, so waiting routines are released.
void Tweens::Clear() {
    auto list = std::move(Running());
    Running().clear();
    for (auto& t : list) t->StopSilently();
}

}  // namespace engine
