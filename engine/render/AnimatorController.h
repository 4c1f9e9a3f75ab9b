#pragma once
// AnimatorController: the states an Animator plays, loaded by path from
// content/<path>.controller.json:
//   {"defaultState": "idle",
//    "triggers": ["run"],
//    "states": [
//      {"name": "idle", "clip": {"length": 1, "loop": true, "curves": [...]}},
//      {"name": "init", "next": "idle", "speed": 1,
//       "clip": {"length": 0.5,
//                "curves": [{"path": "Panel", "component": "CanvasGroup", "field": "alpha",
//                            "keys": [[0, 0], [0.5, 1]]}],
//                "events": [{"time": 0.5, "method": "EndIn"}]}}],
//    "transitions": [{"from": "*", "trigger": "run", "to": "init"}]}
//
// A state plays its clip (a non-looping clip holds its last values) and, with "next", goes on to
// that state when its clip ends. A transition leaves `from` ("*": any state) for `to` when its
// trigger is set, consuming the trigger. Curves animate one reflected field of a component on the
// animator's object or below it ("path" from there, "" for the object itself): a number, a bool
// (on from 0.5), an enum, or one element of a vector or colour ("localScale.x", "color.a"). The
// transform's "localPosition", "localEulerAngles" and "localScale" are animatable too (component
// "Transform"). Events call a method by name, with an optional "arg", on every component of the
// animator's object that has it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/math/AnimationCurve.h"
#include "engine/time/Clock.h"

namespace engine {

struct AnimationBinding {
    std::string path;
    std::string component;
    std::string field;  // without the element suffix
    int element = -1;   // -1: the whole value; 0..3: x, y, z, w (r, g, b, a)
    math::AnimationCurve curve;
};

struct AnimationEvent {
    Nanos time = 0;
    std::string method;
    MethodArg arg;  // monostate when none was given
};

struct AnimationClip {
    Nanos length = 0;
    bool loop = false;
    std::vector<AnimationBinding> curves;
    std::vector<AnimationEvent> events;  // by time (file order among equal times)
};

struct AnimatorState {
    std::string name;
    float speed = 1.0f;
    std::string next;
    AnimationClip clip;
};

struct AnimatorTransition {
    std::string from;  // "*" for any state
    std::string trigger;
    std::string to;
};

class AnimatorController {
  public:
    const std::string& path() const { return path_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    const std::string& defaultState() const { return defaultState_; }
    const AnimatorState* Find(const std::string& state) const;
    bool HasTrigger(const std::string& trigger) const;

    // Reads a controller file; throws TemplateError listing every problem with its JSON pointer
    // (unknown states, components, fields or members, fields that cannot be animated).
    static std::shared_ptr<const AnimatorController> Parse(const std::string& path, const std::string& file,
                                                           const std::string& content);

  private:
    std::string path_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<std::string> triggers_;
    std::string defaultState_;
};

}  // namespace engine
