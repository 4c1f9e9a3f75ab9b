/*
 * Keeps one set of events and hands out references to them, so subscribers and firing code meet
 * without knowing each other. The accessors and the fire functions reach the same events through
 * E(), so neither needs an EventManager object. Freeze and unfreeze, and the two world resets, are
 * separate events: firing one does not fire its partner, and the caller keeps their order.
 */
#include "game/core/EventManager.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "game/core/StaticState.h"

namespace game {

namespace {

// Both members of a pair such as freeze and unfreeze have the same type, so the compiler does not
// notice when they are swapped.
struct Events {
    EventManager::OneTouchEventHandler oneBegin, oneMove, oneEnd;
    EventManager::TwoTouchEventHandler twoBegin, twoMove, twoEnd;
    EventManager::GameFreezeStateEventHandler freeze, unfreeze;
    EventManager::GlobalEventsHandler worldReset, afterWorldReset;
    EventManager::TestEventHandler test;
};

Events& E() {
    return StaticState<Events>();
}

}  // namespace

void EventManager::RegisterType() {
    engine::Registry::Register<EventManager>("EventManager");
}

// Returned by reference, here and below: a handler subscribed on a copy would not be called by the
// fires.
EventManager::OneTouchEventHandler& EventManager::OneTouchBeginEvent() {
    return E().oneBegin;
}
EventManager::OneTouchEventHandler& EventManager::OneTouchMoveEvent() {
    return E().oneMove;
}
EventManager::OneTouchEventHandler& EventManager::OneTouchEndEvent() {
    return E().oneEnd;
}
EventManager::TwoTouchEventHandler& EventManager::TwoTouchBeginEvent() {
    return E().twoBegin;
}
EventManager::TwoTouchEventHandler& EventManager::TwoTouchMoveEvent() {
    return E().twoMove;
}
EventManager::TwoTouchEventHandler& EventManager::TwoTouchEndEvent() {
    return E().twoEnd;
}
EventManager::GameFreezeStateEventHandler& EventManager::GameFreezeEvent() {
    return E().freeze;
}
EventManager::GameFreezeStateEventHandler& EventManager::GameUnfreezeEvent() {
    return E().unfreeze;
}
EventManager::GlobalEventsHandler& EventManager::WorldResetEvent() {
    return E().worldReset;
}
EventManager::GlobalEventsHandler& EventManager::AfterWorldResetEvent() {
    return E().afterWorldReset;
}
EventManager::TestEventHandler& EventManager::OnTestEvent() {
    return E().test;
}

void EventManager::FireOneTouchBegin(engine::math::Vec3 p) {
    E().oneBegin.Fire(p);
}
void EventManager::FireOneTouchMove(engine::math::Vec3 p) {
    E().oneMove.Fire(p);
}
void EventManager::FireOneTouchEnd(engine::math::Vec3 p) {
    E().oneEnd.Fire(p);
}
void EventManager::FireTwoTouchBegin(engine::math::Vec3 p, float d) {
    E().twoBegin.Fire(p, d);
}
void EventManager::FireTwoTouchMove(engine::math::Vec3 p, float d) {
    E().twoMove.Fire(p, d);
}
void EventManager::FireTwoTouchEnd(engine::math::Vec3 p, float d) {
    E().twoEnd.Fire(p, d);
}
void EventManager::GameFreeze() {
    E().freeze.Fire();
}
void EventManager::GameUnfreeze() {
    E().unfreeze.Fire();
}
void EventManager::WorldReset() {
    E().worldReset.Fire();
}
// Game fires this right after WorldReset when it resets a level, but Game::Play fires it alone.
void EventManager::AfterWorldReset() {
    E().afterWorldReset.Fire();
}

// The check for handlers only adds the log line. The texts arrive by value and are moved on.
void EventManager::FireTestEvent(std::string testValue1, std::string testValue2) {
    if (E().test.empty()) {
        engine::log::DebugText("nu este nimeni care sa raspunda la acest event");
        return;
    }
    E().test.Fire(std::move(testValue1), std::move(testValue2));
}

}  // namespace game
