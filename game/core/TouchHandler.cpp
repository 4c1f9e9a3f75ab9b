/*
 * Turns touches or mouse buttons into gesture events and keeps data for tap and idle queries. Each
 * Update first records a sample of the first pointer, then fires events, and finally tests whether
 * a short tap is still possible. The gesture step remembers the last position, distance and finger
 * count, so that a change in the number of fingers can close the old gesture before the next one
 * opens. The start of the idle period is shared through StaticState; the other values belong to
 * the component.
 */
#include "game/core/TouchHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Vector.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/StaticState.h"

namespace game {

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::math::Vec3;
using TouchState = Vesmaro::Utils::TouchState;

// Static because GetInstance and GetIdleTime work without an object at hand. A runtime reset
// empties the cache and sets idleSince back to 0.
struct TouchHandlerState {
    engine::Ref<TouchHandler> instance;
    engine::Ref<engine::GameObject> parentObject;
    float idleSince = 0.0f;
};

TouchHandlerState& S() {
    return StaticState<TouchHandlerState>();
}

Vec3 Flat(glm::vec2 p) {
    return {p.x, p.y, 0.0f};
}

}  // namespace

void TouchHandler::RegisterType() {
    engine::Registry::Register<TouchHandler>("TouchHandler")
        .Field("tapTimeLimit", &TouchHandler::tapTimeLimit)
        .Field("tapMagnitudeLimit", &TouchHandler::tapMagnitudeLimit)
        .Field("isScreenTouched", &TouchHandler::isScreenTouched)
        .Field("lastTouchStartPoint", &TouchHandler::lastTouchStartPoint)
        .Field("lastTouchStartTime", &TouchHandler::lastTouchStartTime)
        .Field("shortTapPossible", &TouchHandler::shortTapPossible)
        .Field("idleTime", &TouchHandler::idleTime)
        .Field("previousNumberOfTouches", &TouchHandler::previousNumberOfTouches)
        .Field("handeledTouches", &TouchHandler::handeledTouches)
        .Field("previousTouchPosition", &TouchHandler::previousTouchPosition)
        .Field("previousTouchDistance", &TouchHandler::previousTouchDistance);
}

engine::Ref<TouchHandler> TouchHandler::GetInstance() {
    // A failed lookup is not remembered, so the next call searches the scene again.
    TouchHandlerState& s = S();
    if (s.instance) return s.instance;
    s.parentObject = engine::GameObject::Find("MainManager");
    if (!s.parentObject) {
        engine::log::DebugText("WTF : no instance found for TouchHandler");
        return {};
    }
    s.instance = s.parentObject->GetComponent<TouchHandler>();
    return s.instance;
}

// Computed at the moment of the call, while the idleTime field holds the value from the last
// Update.
float TouchHandler::GetIdleTime() {
    return engine::Time::realtimeSinceStartup() - S().idleSince;
}

float TouchHandler::idleSince() {
    return S().idleSince;
}

void TouchHandler::Start() {
    S().idleSince = engine::Time::realtimeSinceStartup();
    // One finger is the whole control: a second finger reaches the two-finger events only
    // through the secondary mouse button.
    Input::setMultiTouchEnabled(false);
    // Scales the limit in place to the screen's density, so a tap allows a similar finger movement
    // on dense screens. With the fallback ratio 1.2307693, a limit of 10 becomes about 12.3.
    tapMagnitudeLimit = tapMagnitudeLimit * Vesmaro::Utils::GetDPIratio();
}

void TouchHandler::Update() {
    Sample();
    const int n = Input::touchCount();
    Gestures(n, engine::Time::realtimeSinceStartup());
    // Must follow Gestures, which compares the current count with last frame's to tell a
    // two-finger begin from a move.
    previousNumberOfTouches = n;
    TapTest();
    idleTime = engine::Time::realtimeSinceStartup() - S().idleSince;
}

void TouchHandler::Sample() {
    const TouchState s = Vesmaro::Utils::getTouchState(0);
    if (s == TouchState::touchNone) return;
    const glm::vec2 p = Vesmaro::Utils::getTouchPositionVector2(0);
    const float t = engine::Time::time();
    // Built with the start of the touch already under way; the begin case below replaces both
    // start values with this sample's own.
    TouchDetails d(p, t, lastTouchStartPoint, lastTouchStartTime, s);
    switch (s) {
        case TouchState::touchBegin:
            lastTouchStartPoint = p;
            lastTouchStartTime = t;
            isScreenTouched = true;
            d.startPoint = p;
            d.startTime = t;
            // Trimming before the push caps the history: with 21 samples the oldest goes, leaving
            // 20, and the new one makes 21 again.
            Trim();
            lastTouches.push_back(d);
            // The only place that raises the flag; TapTest then lowers it as soon as a limit is
            // broken.
            if (Input::touchCount() == 1 || Input::GetMouseButton(0)) shortTapPossible = true;
            lastTouch = d;
            break;
        case TouchState::touchEnd:
            isScreenTouched = false;
            Trim();
            // The end sample repeats the last known position.
            if (lastTouch) d.point = lastTouch->point;
            lastTouches.push_back(d);
            lastTouch = d;
            break;
        default:
            isScreenTouched = true;
            Trim();
            lastTouches.push_back(d);
            lastTouch = d;
            break;
    }
}

void TouchHandler::Gestures(int n, float now) {
    if (n == 0) {
        // Both fingers are gone, so no current position exists and the end event carries the last
        // midpoint and distance. Clearing handeledTouches keeps it from firing again next frame.
        if (handeledTouches == 2) {
            EventManager::FireTwoTouchEnd(previousTouchPosition, previousTouchDistance);
            handeledTouches = 0;
        }
        MouseGestures(now);
        return;
    }
    S().idleSince = now;
    if (n == 1) {
        // Dropping from two fingers to one closes the two-finger gesture before the remaining
        // finger's own event.
        if (handeledTouches == 2) EventManager::FireTwoTouchEnd(previousTouchPosition, previousTouchDistance);
        const engine::Touch f = Input::GetTouch(0);
        const Vec3 q = Flat(f.position);
        switch (f.phase) {
            case TouchPhase::Began:
                EventManager::FireOneTouchBegin(q);
                break;
            case TouchPhase::Moved:
                EventManager::FireOneTouchMove(q);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                EventManager::FireOneTouchEnd(q);
                break;
            case TouchPhase::Stationary:
                break;
        }
        handeledTouches = 1;
        previousTouchPosition = q;
        previousTouchDistance = 0.0f;
    } else if (n == 2) {
        // A second finger ends the one-finger gesture at its last position, so listeners don't
        // have both kinds open.
        if (handeledTouches == 1) EventManager::FireOneTouchEnd(previousTouchPosition);
        const glm::vec2 a = Input::GetTouch(0).position, b = Input::GetTouch(1).position;
        // Fingers at (100, 200) and (300, 200) give the midpoint (200, 200) and the distance 200.
        const Vec3 m = Flat((a + b) / 2.0f);
        const float dist = engine::math::Distance(a, b);
        if (previousNumberOfTouches == 2)
            EventManager::FireTwoTouchMove(m, dist);
        else
            EventManager::FireTwoTouchBegin(m, dist);
        previousTouchPosition = m;
        handeledTouches = 2;
        previousTouchDistance = dist;
    } else {
        // Three or more fingers end the current gesture and start none.
        if (handeledTouches == 2)
            EventManager::FireTwoTouchEnd(previousTouchPosition, previousTouchDistance);
        else if (handeledTouches == 1)
            EventManager::FireOneTouchEnd(previousTouchPosition);
        handeledTouches = 0;
        previousTouchDistance = 0.0f;
        previousTouchPosition = Vec3(0.0f);
    }
}

// Reached only with no fingers down. The left button stands in for one finger and the right for
// two, with distance 0. The buttons are tested separately, so both can send events in one frame.
void TouchHandler::MouseGestures(float now) {
    const Vec3 mouse = Input::mousePosition();
    // The press is tested before the held state, so the first frame sends a begin and not a move.
    if (Input::GetMouseButtonDown(0)) {
        S().idleSince = now;
        EventManager::FireOneTouchBegin(mouse);
    } else if (Input::GetMouseButton(0)) {
        S().idleSince = now;
        EventManager::FireOneTouchMove(mouse);
    } else if (Input::GetMouseButtonUp(0)) {
        S().idleSince = now;
        EventManager::FireOneTouchEnd(mouse);
    }
    if (Input::GetMouseButtonDown(1)) {
        S().idleSince = now;
        EventManager::FireTwoTouchBegin(mouse, 0.0f);
    } else if (Input::GetMouseButton(1)) {
        S().idleSince = now;
        EventManager::FireTwoTouchMove(mouse, 0.0f);
    } else if (Input::GetMouseButtonUp(1)) {
        S().idleSince = now;
        EventManager::FireTwoTouchEnd(mouse, 0.0f);
    }
}

void TouchHandler::TapTest() {
    // Nothing below can raise the flag, so a touch that has once broken a limit stays ruled out
    // until the next begin.
    if (!shortTapPossible) return;
    if (Input::touchCount() != 1 && !Input::GetMouseButton(0))
        shortTapPossible = false;
    else if (lastTouch && lastTouch->time - lastTouch->startTime >= tapTimeLimit)
        shortTapPossible = false;
    else if (lastTouch && engine::math::Distance(lastTouch->startPoint, lastTouch->point) > tapMagnitudeLimit)
        shortTapPossible = false;
}

// Takes at most one sample away, which is enough because each push is preceded by one call.
void TouchHandler::Trim() {
    if (lastTouches.size() >= 21) lastTouches.erase(lastTouches.begin());
}

}  // namespace game
