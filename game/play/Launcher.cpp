/*
 * Turns physics time into calls of the subclass's Shot. FixedUpdate goes through three states:
 * note the start time, wait out the delay, then compare the time with the grid base plus
 * nextDuration. The world reset event, held from Awake to OnDestroy, returns it to the first
 * state.
 */
#include "game/play/Launcher.h"

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"

namespace game {

void Launcher::Awake() {
    EventManager::WorldResetEvent().Subscribe(this, &Launcher::OnWorldReset);
}

void Launcher::OnDestroy() {
    EventManager::WorldResetEvent().Unsubscribe(this, &Launcher::OnWorldReset);
}

void Launcher::FixedUpdate() {
    if (!isActive) return;
    const float now = engine::Time::time();
    const float halfStep = engine::Time::fixedDeltaTime() / 2.0f;
    if (init) {
        startTime = now;
        init = false;
    }
    if (!running) {
        if (now - startTime - delay >= -halfStep) {
            running = true;
            // Set one interval back so that the first shot need not wait another one. If the delay
            // ends at 10 s with interval 2, the base is 8 and an offset of 0.3 makes the shot due
            // at 8.3, so it fires in this step. The base then becomes 10 and the next shot is due
            // at 12 plus its own offset.
            lastIntervalTime = now - interval;
            nextDuration = Offset();
            if (engine::log::DebugEnabled())
                engine::log::Debug("launcher: {} '{}' running at {:.3f} s", TypeName(), name(), now);
        }
        if (!running) return;
    }
    if (now - lastIntervalTime - nextDuration >= -halfStep) {
        if (engine::log::DebugEnabled())
            engine::log::Debug("launcher: {} '{}' shot at {:.3f} s", TypeName(), name(), now);
        Shot();
        lastIntervalTime += interval;
        nextDuration = interval + Offset();
    }
}

// The grid base and nextDuration need no clearing, as both are rewritten when the delay ends.
void Launcher::OnWorldReset() {
    init = true;
    running = false;
}

float Launcher::Offset() const {
    // Without a variation no random number is drawn, so the random sequence does not move on.
    if (!(intervalVariation > 0.0f)) return 0.0f;
    return engine::math::Random::Range(0.0f, 2.0f * intervalVariation) - intervalVariation;
}

void Launcher::WarnOnce(const std::string& what) {
    if (warned_) return;
    warned_ = true;
    engine::log::Warn("{} '{}': {}; it fires nothing", TypeName(), name(), what);
}

}  // namespace game
