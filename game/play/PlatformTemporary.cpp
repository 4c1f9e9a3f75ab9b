/*
 * Fades a platform out after the ball touches it, then switches off its collider and renderer. A
 * touch or a scene call only sets the running flag and the start time; the physics step does the
 * fading from the time elapsed since then. Both reset events lead to one restore, which uses the
 * colours captured in Start. The component's own clock, advanced in the physics step, is the time
 * base for all of this.
 */
#include "game/play/PlatformTemporary.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/physics/Collision.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/Game.h"
#include "game/play/BallBehaviour.h"

namespace game {

namespace {
// Marks a clock that has not stepped yet. It must equal the initial value of myTime in the header:
// the tests compare floats exactly, which works because the value is assigned and not calculated.
constexpr float kNotStarted = -9999.0f;
constexpr const char* kColor = "_Color";
constexpr const char* kSaturation = "_Saturation";
}  // namespace

void PlatformTemporary::RegisterType() {
    using P = PlatformTemporary;
    engine::Registry::Register<P>("PlatformTemporary")
        .Field("fadeTime", &P::fadeTime)
        .Field("theCollider", &P::theCollider)
        .Field("theRenderer", &P::theRenderer)
        .Field("finalColor", &P::finalColor)
        .Field("originalColors", &P::originalColors)
        .Field("running", &P::running)
        .Field("startTime", &P::startTime)
        .Field("myTime", &P::myTime)
        .Method("Reset", &P::Reset)
        .Method("Activate", &P::Activate)
        .Method("SetFadeTime", &P::SetFadeTime)
        .Method("Disappear", &P::Disappear);
}

void PlatformTemporary::Start() {
    // Courses are built from boxes: its own collider; the drawn box may sit on a child.
    theCollider = GetComponent<engine::Collider>();
    theRenderer = GetComponentInChildren<engine::Renderer>();
    BallBehaviour::BallResetEvent().Subscribe(this, &PlatformTemporary::OnBallReset);
    EventManager::WorldResetEvent().Subscribe(this, &PlatformTemporary::OnWorldReset);
    finalColor = engine::math::Vec4(0.28f, 0.28f, 0.28f, 1.0f);
    // The colours are stored in material order, so index i here belongs to material i in the fade
    // and in Reset. Without a renderer the list stays empty and those loops have nothing to do.
    originalColors.clear();
    if (theRenderer)
        for (const auto& m : theRenderer->materials()) originalColors.push_back(m->GetColor(kColor));
}

void PlatformTemporary::FixedUpdate() {
    const float step = engine::Time::deltaTime();
    // Starting at minus one step makes the first step end at exactly 0, the same value Now gives
    // before it. A touch that comes before the first step therefore starts its fade with no time
    // elapsed.
    if (myTime == kNotStarted) myTime = -step;
    myTime += step;
    if (Game::IsLevelLoading() || !running) return;
    const float e = myTime - startTime;
    // Tested before the division below, so a fadeTime of 0 ends the fade at once and never divides
    // by zero. With fadeTime 2 and a touch at 3.0, the platform goes in the first step whose clock
    // reaches 5.0.
    if (e >= fadeTime) {
        running = false;
        Disappear();
        if (engine::log::DebugEnabled())
            engine::log::Debug("platform: PlatformTemporary '{}' gone at {:.3f} s", name(),
                               engine::Time::time());
        return;
    }
    // With fadeTime 2, one second in gives s = 1 - 0.75 * 1 / 2 = 0.625. An original red of 1.0
    // then becomes 0.28 + 0.72 * 0.625 = 0.73. Each step blends from the stored colour, not from
    // the last result, so errors don't add up.
    const float s = std::clamp(1.0f - 0.75f * e / fadeTime, 0.0f, 1.0f);
    if (!theRenderer) return;
    const auto materials = theRenderer->materials();
    for (size_t i = 0; i < materials.size() && i < originalColors.size(); ++i) {
        materials[i]->SetFloat(kSaturation, s);
        materials[i]->SetColor(kColor, finalColor + (originalColors[i] - finalColor) * s);
    }
}

void PlatformTemporary::OnCollisionEnter(const engine::Collision& collision) {
    // Further touches during a fade are ignored, so bouncing on the platform does not prolong it.
    if (running) return;
    auto ball = BallBehaviour::GetInstance();
    if (!ball || collision.gameObject != engine::Ref<engine::GameObject>(ball->gameObject())) return;
    running = true;
    startTime = Now();
    if (engine::log::DebugEnabled())
        engine::log::Debug("platform: PlatformTemporary '{}' touched by the ball at {:.3f} s", name(),
                           engine::Time::time());
}

void PlatformTemporary::OnDestroy() {
    BallBehaviour::BallResetEvent().Unsubscribe(this, &PlatformTemporary::OnBallReset);
    EventManager::WorldResetEvent().Unsubscribe(this, &PlatformTemporary::OnWorldReset);
}

void PlatformTemporary::Reset() {
    // Taken before the state below changes, and used just for the log: resetting a platform that
    // is already whole writes no line.
    const bool whole = !running && (!theCollider || theCollider->enabled());
    if (!whole && engine::log::DebugEnabled())
        engine::log::Debug("platform: PlatformTemporary '{}' whole again at {:.3f} s", name(),
                           engine::Time::time());
    // Stopping the fade keeps the next physics step from greying the restored colours again.
    running = false;
    if (theCollider) theCollider->setEnabled(true);
    if (theRenderer) {
        theRenderer->setEnabled(true);
        const auto materials = theRenderer->materials();
        for (size_t i = 0; i < materials.size() && i < originalColors.size(); ++i) {
            materials[i]->SetFloat(kSaturation, 1.0f);
            materials[i]->SetColor(kColor, originalColors[i]);
        }
    }
}

// Doesn't test running as the touch does, so a call during a fade starts its timing over from now.
void PlatformTemporary::Activate() {
    running = true;
    startTime = Now();
}

// The fade step reads the value afresh, so a change takes effect in mid-fade: one second in, going
// from 2 to 4 lifts s from 0.625 to 0.8125.
void PlatformTemporary::SetFadeTime(float duration) {
    fadeTime = duration;
}

void PlatformTemporary::Disappear() {
    if (theCollider) theCollider->setEnabled(false);
    if (theRenderer) theRenderer->setEnabled(false);
}

void PlatformTemporary::OnBallReset() {
    Reset();
}

void PlatformTemporary::OnWorldReset() {
    Reset();
}

float PlatformTemporary::Now() const {
    return myTime == kNotStarted ? 0.0f : myTime;
}

}  // namespace game
