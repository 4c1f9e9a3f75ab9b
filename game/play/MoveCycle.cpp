/*
 * A state machine driven once per physics step: FixedUpdate passes the game time to Step, which
 * measures it against timeCount, the time the present stage began, and changes stateMove when a
 * delay or a move has run out. StepMove carries out both the outward and the return move and
 * reports when one ends, and AfterOutward and AfterReturn choose what follows. Nothing advances
 * while isCurrent is false; CallStart sets it.
 */
#include "game/play/MoveCycle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/core/EnumName.h"

namespace game {

void MoveCycle::RegisterStateMove() {
    engine::Registry::Enum<StateMove>("StateMove", {{"delay_start", StateMove::delay_start},
                                                    {"move_start", StateMove::move_start},
                                                    {"delay_back", StateMove::delay_back},
                                                    {"move_back", StateMove::move_back},
                                                    {"delay_loop", StateMove::delay_loop},
                                                    {"stop", StateMove::stop}});
}

void MoveCycle::FixedUpdate() {
    if (!isCurrent) return;
    const float now = engine::Time::time();
    const StateMove was = stateMove;
    Step(now);
    // A restart within the step is logged too, although the stage may read as it did before.
    if ((stateMove != was || restarted_) && engine::log::DebugEnabled())
        engine::log::Debug("mover: {} '{}' {} at {:.3f} s", TypeName(), name(), EnumName(stateMove), now);
    restarted_ = false;
}

void MoveCycle::Step(float now) {
    switch (stateMove) {
        case StateMove::delay_start:
            // The new stage counts from this step's time, not from the exact end of the delay, so
            // any overrun lengthens the cycle: a 1 s delay begun at 10.00 and first found over at
            // 11.01 starts the move at 11.01.
            if (now > timeCount + delayTime) {
                timeCount = now;
                stateMove = StateMove::move_start;
            }
            break;
        case StateMove::move_start:
            if (StepMove(now, easeStart, timeStart, startValue, endValue)) AfterOutward();
            break;
        case StateMove::delay_back:
            if (now > timeCount + delayTimeBack) {
                timeCount = now;
                // AfterOutward enters this pause only with isBack set, so the other branch serves
                // a flag cleared during the pause.
                if (isBack)
                    stateMove = StateMove::move_back;
                else
                    AfterOutward();
            }
            break;
        case StateMove::move_back:
            if (StepMove(now, easeBack, timeBack, endValue, startValue)) AfterReturn();
            break;
        case StateMove::delay_loop:
            if (now > timeCount + delayTimeLoop) {
                timeCount = now;
                if (isLoop)
                    Restart();
                else
                    stateMove = StateMove::stop;
            }
            break;
        case StateMove::stop:
            break;
    }
}

void MoveCycle::CallStart() {
    timeCount = engine::Time::time();
    isCurrent = true;
    // This must come before SnapTo: MoveingPlatform records its origin here, and SnapTo adds the
    // start value to that origin.
    OnCallStart();
    stateMove = delayTime == 0.0f ? StateMove::move_start : StateMove::delay_start;
    SnapTo(startValue);
    if (engine::log::DebugEnabled())
        engine::log::Debug("mover: {} '{}' {} at {:.3f} s", TypeName(), name(), EnumName(stateMove),
                           timeCount);
}

bool MoveCycle::StepMove(float now, const engine::math::AnimationCurve& ease, float duration,
                         const Vec3& from, const Vec3& to) {
    // A move without length cannot be timed: it ends at once, at the curve's end.
    const bool instant = duration <= 0.0f;
    // Warned once per mover, since a looping one would otherwise log this on every round.
    if (instant && !warnedDuration_) {
        warnedDuration_ = true;
        engine::log::Warn("{} '{}': a move of {} s ends in its first step", TypeName(), name(), duration);
    }
    const float p = ease.Evaluate(instant ? 1.0f : (now - timeCount) / duration);
    OnProgress(p);
    MoveTo(from, to, std::clamp(p, 0.0f, 1.0f));
    // Tested after the body is moved, so the last step still places it. The test is strict: a 2 s
    // move goes on at exactly 2.00 s and ends in the next step, with an elapsed share slightly
    // above 1.
    if (!instant && !(now > timeCount + duration)) return false;
    timeCount = now;
    return true;
}

void MoveCycle::AfterOutward() {
    if (isBack)
        stateMove = delayTimeBack > 0.0f ? StateMove::delay_back : StateMove::move_back;
    else if (!isLoop)
        stateMove = StateMove::stop;
    else if (delayTimeLoop != 0.0f)
        stateMove = StateMove::delay_loop;
    else
        Restart();
}

// As after an outward move, but with no return left to choose.
void MoveCycle::AfterReturn() {
    if (!isLoop)
        stateMove = StateMove::stop;
    else if (delayTimeLoop != 0.0f)
        stateMove = StateMove::delay_loop;
    else
        Restart();
}

// Repeats from the move itself, without the start delay. Both callers come here just after
// timeCount was renewed, so the new move starts at zero elapsed time.
void MoveCycle::Restart() {
    stateMove = StateMove::move_start;
    restarted_ = true;
    SnapTo(startValue);
}

}  // namespace game
