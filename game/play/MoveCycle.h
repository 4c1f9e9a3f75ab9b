#pragma once
// MoveCycle: the timed move cycle of moving platforms and hammers, written once. After CallStart
// the mover waits its start delay, moves out along `easeStart`, optionally pauses and comes back
// along `easeBack`, optionally pauses and starts again, all timed in game time within physics
// steps. The subclasses say what a value means (an offset from where the platform stood, or a
// hammer's world angles) and where the body goes for a progress value.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"
#include "engine/physics/Rigidbody.h"
#include "game/play/StateMove.h"

namespace game {

class MoveCycle : public engine::Behaviour {
  public:
    using Vec3 = engine::math::Vec3;

    // Registers the names of StateMove for the fields of both movers.
    static void RegisterStateMove();

    // The cycle step.
    void FixedUpdate() override;

    // Starts the cycle now: the body is put at the start and the start delay begins.
    void CallStart();
    // The piece's removal calls it; there is nothing to undo.
    void CallDestroy() {}

    engine::Ref<engine::Rigidbody> rig;
    // Progress (0 at the start, 1 at the end) against the elapsed share of each move.
    engine::math::AnimationCurve easeStart;
    engine::math::AnimationCurve easeBack;
    Vec3 startValue{0.0f};
    Vec3 endValue{0.0f};
    bool isBack = false;
    bool isLoop = false;
    float delayTime = 0.0f;
    // At most 0: no pause before the return.
    float delayTimeBack = 0.0f;
    // 0: no pause before a repeat.
    float delayTimeLoop = 0.0f;
    float timeStart = 0.0f;
    float timeBack = 0.0f;
    // Game time at which the present stage began.
    float timeCount = 0.0f;
    bool isCurrent = false;
    StateMove stateMove = StateMove::delay_start;

  protected:
    MoveCycle() = default;

    // Where the body goes `p` (clamped to 0..1) of the way from the value `from` to `to`.
    virtual void MoveTo(const Vec3& from, const Vec3& to, float p) = 0;
    // Puts the body at the value `v` at once, without sweeping through what lies between.
    virtual void SnapTo(const Vec3& v) = 0;
    // Before the body is put at the start in CallStart.
    virtual void OnCallStart() {}
    // Each step of a move, with the progress before it is clamped.
    virtual void OnProgress(float /*p*/) {}

  private:
    void Step(float now);
    // One step of a move of `duration`; true when its time ran out in this step.
    bool StepMove(float now, const engine::math::AnimationCurve& ease, float duration, const Vec3& from,
                  const Vec3& to);
    void AfterOutward();
    void AfterReturn();
    void Restart();

    bool warnedDuration_ = false;
    bool restarted_ = false;  // in this step, for the stage line
};

}  // namespace game
