#pragma once
// BallSoccerBehaviour: a second ball controller for a scene object named "BallSoccer". It is the
// player's ball controller (BallBehaviour) with its own seven events and its own visual
// (BallGyroSoccer): one swipe steers both balls, while the run state, the camera and the course
// pieces, which listen to the player's ball, do not hear this one. Its contact effects still show
// on the player's visual. No flow of the game places it; a scene carries it or not.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/play/BallBehaviour.h"

namespace game {

class BallGyroSoccer;

class BallSoccerBehaviour : public BallBehaviour {
  public:
    static void RegisterType();

    // The controller of "BallSoccer", cached while it lives; none (silently) without one.
    static engine::Ref<BallSoccerBehaviour> GetInstance();

    static BallEventHandler& BallResetEvent();
    static BallEventHandler& BallResumedEvent();
    static BallEventHandler& BallFirstMoveEvent();
    static BallEventHandler& BallWillDieEvent();
    static BallEventHandler& BallLiftOffEvent();
    static BallEventHandler& BallInAirPeakedEvent();
    static BallEventHandler& BallLandedEvent();
    static void FireBallReset();
    static void FireBallResumed();
    static void FireBallFirstMove();
    static void FireBallWillDie();
    static void FireBallLiftOff();
    static void FireBallInAirPeaked();
    static void FireBallLanded();

    // The player's ball alone refills and enters mini maps.
    void SetPosMiniMap(engine::Ref<engine::Transform> trs) = delete;
    void Refill() = delete;

    engine::Ref<BallGyroSoccer> ballGyroSoccer;

  protected:
    BallEvents& Events() override;
    void ResetVisualZero() override;
    void HideVisual() override;
};

}  // namespace game
