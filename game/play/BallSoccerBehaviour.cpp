/*
 * Gives a ball controller derived from BallBehaviour its own instance lookup, event set and
 * visual. The overrides of Events, ResetVisualZero and HideVisual are the points where the
 * inherited code is led to them. The static event accessors and Fire functions use the same shared
 * set as Events, so a subscriber hears an event whichever way it is fired.
 */
#include "game/play/BallSoccerBehaviour.h"

#include "engine/core/GameObject.h"
#include "game/core/StaticState.h"
#include "game/play/BallGyroSoccer.h"

namespace game {

namespace {

// One set for the whole class, not one per object: the events belong to the type, so subscribing
// needs no live ball.
struct SoccerStatics {
    engine::Ref<BallSoccerBehaviour> instance;
    engine::Ref<engine::GameObject> parentObject;
    BallBehaviour::BallEvents events;
};

SoccerStatics& S() {
    return StaticState<SoccerStatics>();
}

}  // namespace

void BallSoccerBehaviour::RegisterType() {
    auto b = engine::Registry::Register<BallSoccerBehaviour>("BallSoccerBehaviour");
    // RegisterShared takes the members common to both controllers; the callback adds the one field
    // that only this type has.
    RegisterShared<BallSoccerBehaviour>(b, [](engine::TypeBuilder<BallSoccerBehaviour>& t) {
        t.Field("ballGyroSoccer", &BallSoccerBehaviour::ballGyroSoccer);
    });
}

// Only a successful lookup is kept, so while the scene has no such object each call searches again
// and returns an empty reference.
engine::Ref<BallSoccerBehaviour> BallSoccerBehaviour::GetInstance() {
    SoccerStatics& s = S();
    if (s.instance) return s.instance;
    s.parentObject = engine::GameObject::Find("BallSoccer");
    if (s.parentObject) s.instance = s.parentObject->GetComponent<BallSoccerBehaviour>();
    return s.instance;
}

// Returned by reference, so handlers added or fired through it act on the shared set and not on a
// copy.
BallBehaviour::BallEvents& BallSoccerBehaviour::Events() {
    return S().events;
}

// The visual is optional: without one, this and HideVisual do nothing and the ball still runs.
void BallSoccerBehaviour::ResetVisualZero() {
    if (ballGyroSoccer) ballGyroSoccer->CallResetZero();
}

void BallSoccerBehaviour::HideVisual() {
    if (ballGyroSoccer) ballGyroSoccer->Hide();
}

// Each accessor below exposes one member of the shared set, and the Fire function of the same name
// fires that member. A new event needs both.
BallBehaviour::BallEventHandler& BallSoccerBehaviour::BallResetEvent() {
    return S().events.reset;
}
BallBehaviour::BallEventHandler& BallSoccerBehaviour::BallResumedEvent() {
    return S().events.resumed;
}
BallBehaviour::BallEventHandler& BallSoccerBehaviour::BallFirstMoveEvent() {
    return S().events.firstMove;
}
BallBehaviour::BallEventHandler& BallSoccerBehaviour::BallWillDieEvent() {
    return S().events.willDie;
}
BallBehaviour::BallEventHandler& BallSoccerBehaviour::BallLiftOffEvent() {
    return S().events.liftOff;
}
BallBehaviour::BallEventHandler& BallSoccerBehaviour::BallInAirPeakedEvent() {
    return S().events.inAirPeaked;
}
BallBehaviour::BallEventHandler& BallSoccerBehaviour::BallLandedEvent() {
    return S().events.landed;
}
// Firing reaches only this class's subscribers, since the set lives in SoccerStatics.
void BallSoccerBehaviour::FireBallReset() {
    S().events.reset.Fire();
}
void BallSoccerBehaviour::FireBallResumed() {
    S().events.resumed.Fire();
}
void BallSoccerBehaviour::FireBallFirstMove() {
    S().events.firstMove.Fire();
}
void BallSoccerBehaviour::FireBallWillDie() {
    S().events.willDie.Fire();
}
void BallSoccerBehaviour::FireBallLiftOff() {
    S().events.liftOff.Fire();
}
void BallSoccerBehaviour::FireBallInAirPeaked() {
    S().events.inAirPeaked.Fire();
}
void BallSoccerBehaviour::FireBallLanded() {
    S().events.landed.Fire();
}

}  // namespace game
