#pragma once
// FrameLoop: one frame in the engine's fixed order. Modules fill the phase slots with hooks
// (physics steps, tweens, animators, audio, rendering); behaviours are called by the loop itself.
//
//   service results; input; app events; UI events;
//   per fixed step: Start flush, FixedUpdate, physics step, contacts, fixed-step routines;
//   Start flush, Update, invokes, routines, tweens, animators and particles, audio;
//   LateUpdate; render; end-of-frame routines; destruction; scene activation.
#include <functional>
#include <string>

#include "engine/time/Clock.h"

namespace engine {

enum class Phase {
    ServiceResults,
    Input,
    AppEvents,
    UIEvents,
    Physics,
    Contacts,
    FixedRoutines,
    Invokes,
    Routines,
    Tweens,
    Animators,
    Audio,
    Render,
    EndOfFrame,
    SceneActivation,
    Count
};

class FrameLoop {
  public:
    // Adds (or replaces, by name) a hook; hooks of a phase run in the order first added.
    static void AddHook(Phase phase, const std::string& name, std::function<void()> fn);
    static void RemoveHook(Phase phase, const std::string& name);

    // Runs one frame whose unscaled delta is `unscaledDelta` (capped at the maximum delta) at
    // real time `realNow` (both since start-up).
    static void RunFrame(Nanos unscaledDelta, Nanos realNow);
    // True while RunFrame runs (any phase, any callback of it).
    static bool InFrame();
};

}  // namespace engine
