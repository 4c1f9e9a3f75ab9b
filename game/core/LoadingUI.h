#pragma once
// LoadingUI: the full-screen overlay that hides a change of play mode. It fades in, runs a first
// action while the screen is covered (the chain is rebuilt), holds for 3 s, fades out and runs a
// second action (play starts). While it shows, a loading icon and a ball picture spin and a
// native-ad object sits on it.
#include "engine/assets/TemplateRef.h"
#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class LoadingUI : public engine::Behaviour {
  public:
    static void RegisterType();

    void Update() override;

    // 0 to 0.3 s fade-in, `ac1` at 0.3 s, hold, 3.3 to 3.6 s fade-out, then hidden and `ac2`.
    // Either action may be none. A call while the overlay shows fades in again from 0 and runs its
    // own actions; the first fade-out to end hides the overlay.
    void Load(engine::Action ac1, engine::Action ac2);

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Transform> trsLoading;
    // Degrees per frame, not per second.
    float speedMove = 0.0f;
    engine::TemplateRef nativeAds;
    engine::Ref<engine::Transform> trsBallUI;
    // The native-ad instance on the overlay while it shows.
    engine::Ref<engine::GameObject> _nativeAds;

  private:
    // The alpha, tweened on scaled time with the default ease.
    engine::Tween Fade(float to);
};

}  // namespace game
