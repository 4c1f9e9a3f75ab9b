#pragma once
// LoadingControl: the loading curtain, kept for the whole run once Init has run. Loading closes it
// over the screen (its animation "init"), and the animation, once the screen is covered, calls
// EndIn, which loads the scene behind it, opens it again ("outanim") and runs the end action. It
// also shows a short coming-soon notice for the screens.
#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Animator;
class CanvasGroup;
}  // namespace engine

namespace game {

class LoadingControl : public engine::Behaviour {
  public:
    static void RegisterType();
    // The curtain, set by Init; absent before.
    static engine::Ref<LoadingControl> instance();

    void Update() override;

    // Makes this curtain the static instance and keeps it across scene loads.
    void Init();
    // Shows the curtain if it is hidden, remembers the scene (-1 loads none) and plays "init" from
    // its start; `action` replaces any earlier end action.
    void Loading(int indexScenes, engine::Action action);
    // Called by the "init" animation once the screen is covered: starts LoadScenes.
    void EndIn();
    // Loads the scene asynchronously (none for -1), waiting a frame at a time, then plays
    // "outanim" and calls the end action (which stays set).
    engine::Routine LoadScenes();
    // For the curtain's animations: hides the curtain if it shows.
    void Deactive();
    bool CheckActive();
    // Fades the notice in over 0.5 s, holds 1.5 s, fades it out over 0.5 s and hides it; a call
    // while it shows starts again from transparent.
    void ActiveComingSoon();

    // Set with the scene.
    engine::Ref<engine::Animator> anim;
    int indexScenes = 0;
    engine::Action actionEnd;
    engine::Ref<engine::Transform> trsLoading;
    // Degrees per frame, not per second.
    float speedMove = 0.0f;
    engine::Ref<engine::CanvasGroup> canvasComingSoon;
    // The notice's running sequence; empty before the first notice.
    engine::Sequence sequence;
};

}  // namespace game
