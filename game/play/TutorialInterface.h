#pragma once
// TutorialInterface: the static facade on the object "Tutorial Canvas" over the swipe hint view
// and the developer recording panel. It finds itself when its object starts; until then the
// hint shows nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace game {

class TutorialRecordControl;
class TutorialTouchView;

class TutorialInterface : public engine::Behaviour {
  public:
    using Vec3 = engine::math::Vec3;

    static void RegisterType();

    void Start() override;

    // The facade of "Tutorial Canvas", cached while it lives; none without one.
    static engine::Ref<TutorialInterface> GetInstance();
    static engine::Ref<TutorialInterface>& instance();
    static engine::Ref<engine::GameObject>& parentObject();

    static void ShowSwipe(Vec3 startPos, Vec3 endPos, float duration, bool showHand);
    static void SetActive(bool active, bool showControls, bool refreshRecord);
    // Replays the packaged recording from where the level stands.
    static void Play();
    static void StopAll();

    // Fields, in declaration order.
    engine::Ref<TutorialTouchView> touchView;
    engine::Ref<TutorialRecordControl> recordControl;
};

}  // namespace game
