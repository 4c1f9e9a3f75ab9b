#pragma once
// TouchHandler: the entrance of the player's input, one on the scene object "MainManager".
// Every frame it reads the platform's touches (or the mouse, where there are none), turns the
// first finger into one-finger events and two fingers into two-finger events on the event bus,
// and keeps a short history of samples with a tap test and an idle timer for others to query.
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "game/core/TouchDetails.h"

namespace engine {
class GameObject;
}

namespace game {

class TouchHandler : public engine::Behaviour {
  public:
    static void RegisterType();

    // The handler of "MainManager", cached; none (logged) when the scene has no such object.
    static engine::Ref<TouchHandler> GetInstance();
    // Real seconds since the last touch or mouse-button activity.
    static float GetIdleTime();
    static float idleSince();

    void Start() override;
    void Update() override;

    float tapTimeLimit = 0.4f;
    float tapMagnitudeLimit = 10.0f;
    bool isScreenTouched = false;
    engine::math::Vec2 lastTouchStartPoint{0.0f};
    float lastTouchStartTime = 0.0f;
    std::optional<TouchDetails> lastTouch;
    std::vector<TouchDetails> lastTouches;
    bool shortTapPossible = false;
    float idleTime = 0.0f;
    int previousNumberOfTouches = 0;
    int handeledTouches = 0;
    engine::math::Vec3 previousTouchPosition{0.0f};
    float previousTouchDistance = 0.0f;

  private:
    void Sample();
    void Gestures(int touchCount, float now);
    void MouseGestures(float now);
    void TapTest();
    // At most 21 samples stay: the oldest goes before the 22nd is added.
    void Trim();
};

}  // namespace game
