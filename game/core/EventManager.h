#pragma once
// EventManager: the static bus of the game scene. It carries the one- and two-finger touch
// events of the touch handler, the freeze and unfreeze of the whole game on pause, and the world
// reset that returns course obstacles to their start state. Subscribers add a (receiver, member)
// handler when they start and remove it when they are destroyed; a fire calls the handlers in
// subscription order and does nothing without any.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace game {

class EventManager : public engine::Behaviour {
  public:
    // Handler types: a screen position in pixels (z 0); the same with the fingers' distance;
    // no arguments; two texts for the test event.
    using OneTouchEventHandler = engine::Event<engine::math::Vec3>;
    using TwoTouchEventHandler = engine::Event<engine::math::Vec3, float>;
    using GameFreezeStateEventHandler = engine::Event<>;
    using GlobalEventsHandler = engine::Event<>;
    using TestEventHandler = engine::Event<std::string, std::string>;

    static void RegisterType();

    static OneTouchEventHandler& OneTouchBeginEvent();
    static OneTouchEventHandler& OneTouchMoveEvent();
    static OneTouchEventHandler& OneTouchEndEvent();
    static TwoTouchEventHandler& TwoTouchBeginEvent();
    static TwoTouchEventHandler& TwoTouchMoveEvent();
    static TwoTouchEventHandler& TwoTouchEndEvent();
    static GameFreezeStateEventHandler& GameFreezeEvent();
    static GameFreezeStateEventHandler& GameUnfreezeEvent();
    static GlobalEventsHandler& WorldResetEvent();
    static GlobalEventsHandler& AfterWorldResetEvent();
    static TestEventHandler& OnTestEvent();

    static void FireOneTouchBegin(engine::math::Vec3 touchPosition);
    static void FireOneTouchMove(engine::math::Vec3 touchPosition);
    static void FireOneTouchEnd(engine::math::Vec3 touchPosition);
    static void FireTwoTouchBegin(engine::math::Vec3 touchPosition, float touchDistance);
    static void FireTwoTouchMove(engine::math::Vec3 touchPosition, float touchDistance);
    static void FireTwoTouchEnd(engine::math::Vec3 touchPosition, float touchDistance);
    static void GameFreeze();
    static void GameUnfreeze();
    static void WorldReset();
    static void AfterWorldReset();
    // For the scene's tools: with no handler it logs that nobody answers.
    static void FireTestEvent(std::string testValue1, std::string testValue2);
};

}  // namespace game
