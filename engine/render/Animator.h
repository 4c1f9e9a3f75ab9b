#pragma once
// Animator: plays the states of an AnimatorController (see AnimatorController.h): one state at a
// time, on the scaled frame clock (updateMode Normal) or the unscaled one (UnscaledTime, so it
// runs while the game is paused), in the animators-and-particles phase after tweens.
//
// Timing follows the engine's timers: a state entered at clock S (by Play, a trigger or the end of
// the previous state) is at time 0 at S, and an event at time t fires at the first animator phase
// whose clock is at or past S + t; the curves are written in every phase, after the events.
// Entering a state during a frame's Update therefore fires its events at 0 in that same frame.
//
// Curves write through the registry, so a clip switching a collider's "enabled" takes it out of
// the physics world as the setter would. An animator switched on (or whose object becomes active)
// starts its controller's default state; switched off, it forgets its state and triggers.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimatorController.h"
#include "engine/time/Clock.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator final : public Behaviour {
  public:
    Animator() = default;
    ~Animator() override;
    // Registers the type with its reflected fields.
    static void RegisterType();

    // The controller by asset path ("" for none); an unknown path throws std::logic_error.
    std::string controllerName() const;
    void setControllerName(const std::string& path);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    void setController(std::shared_ptr<const AnimatorController> controller);

    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Enters `state` from its start (or at `normalizedTime` of its clip). Layers are not used;
    // any value plays the one layer. An unknown state, or an animator that is off, logs a warning
    // and changes nothing.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0.0f);
    // Sets a trigger; it stays set until a transition consumes it or ResetTrigger clears it.
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    bool IsTriggerSet(const std::string& trigger) const { return triggers_.count(trigger) > 0; }

    bool HasState(const std::string& state) const;
    // The state being played ("" when none) and its time in seconds (unwrapped for loops).
    const std::string& currentState() const { return state_ ? state_->name : Empty(); }
    bool IsInState(const std::string& state) const { return state_ && state_->name == state; }
    float stateTime() const { return NanosToSeconds(time_); }
    // Time over the clip's length (0 for a clip without length).
    float normalizedTime() const;
    float currentClipLength() const;
    // The clip length of a state of the controller (0 when unknown).
    float ClipLength(const std::string& state) const;

    // The frame loop's animator pass: every animator that is on, in creation order.
    static void UpdateAll();

  protected:
    void OnLiveChanged(bool live) override;

  private:
    struct Target {
        Ref<Component> component;  // empty for the transform built-ins
        Ref<GameObject> object;
        const FieldInfo* field = nullptr;
        int builtin = -1;      // 0 localPosition, 1 localEulerAngles, 2 localScale
        bool missing = false;  // reported once
    };
    // The curves of a state grouped by the value they write.
    struct Group {
        const AnimationBinding* first = nullptr;
        std::vector<const AnimationBinding*> curves;
        Target target;
    };
    static const std::string& Empty();
    // Play(state) for the method table (animation events, buttons).
    void PlayByName(const std::string& state);
    Nanos Now() const;
    void Enter(const AnimatorState& state, Nanos at);
    // One pass of the animator phase (not Behaviour::Update: the frame loop calls that one).
    void Evaluate();
    void TakeTransition();
    void Advance(Nanos d);
    void FireEvents(Nanos from, Nanos to, bool inclusive);
    void CallEvent(const AnimationEvent& e);
    void Sample();
    bool Resolve(Group& g);
    void Write(Group& g, float t);

    std::shared_ptr<const AnimatorController> controller_;
    const AnimatorState* state_ = nullptr;
    std::vector<Group> groups_;
    std::set<std::string> triggers_;
    Nanos time_ = 0;
    Nanos lastClock_ = 0;
    bool fresh_ = true;  // the state's first evaluation: events at its start time fire too
    bool live_ = false;
    uint64_t entries_ = 0;  // counts state entries, so an event that plays another state ends the old one's
    std::set<std::string> warnedMethods_;
};

}  // namespace engine
