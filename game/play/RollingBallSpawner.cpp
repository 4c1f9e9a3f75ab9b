/*
 * Turns each shot into a new boulder: Shot loads the template, places the copy under the launcher,
 * gives it its fall limit and launches it from the launcher's own position. A template that does
 * not load, or that lacks RollingBall, ends the shot with a warning. Init and Activate only set
 * the isActive flag.
 */
#include "game/play/RollingBallSpawner.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/play/RollingBall.h"

namespace game {

void RollingBallSpawner::RegisterType() {
    using S = RollingBallSpawner;
    engine::Registry::Register<S>("RollingBallSpawner")
        .Field("rollingBall", &S::rollingBall)
        .Field("delay", &S::delay)
        .Field("interval", &S::interval)
        .Field("intervalVariation", &S::intervalVariation)
        .Field("fallDistance", &S::fallDistance)
        .Field("isActive", &S::isActive)
        .Field("init", &S::init)
        .Field("startTime", &S::startTime)
        .Field("running", &S::running)
        .Field("lastIntervalTime", &S::lastIntervalTime)
        .Field("nextDuration", &S::nextDuration)
        .Field("speedMove", &S::speedMove)
        .Method("Init", &S::Init)
        .Method("Activate", &S::Activate)
        .Method("Shot", &S::Shot);
}

void RollingBallSpawner::Init() {
    Activate();
}

void RollingBallSpawner::Activate() {
    isActive = true;
}

void RollingBallSpawner::Shot() {
    const engine::TemplateHandle t = rollingBall.Load();
    if (!t) {
        WarnOnce("no boulder template '" + rollingBall.path() + "'");
        return;
    }
    const Vec3 p = transform().position();
    auto boulder = engine::Instantiate(t);
    // Made where the template stands, then kept there under the launcher; the template's own
    // rotation is then taken in the launcher's axes.
    const engine::math::Quat turn = boulder->transform().rotation();
    // Parenting and turning come before the launch because RollingBall::Shot reads the forward
    // axis and local scale. An unrotated template under a launcher yawed 90 degrees ends up yawed
    // 90 degrees too.
    boulder->transform().SetParent(&transform(), true);
    boulder->transform().setLocalRotation(turn);
    auto ball = boulder->GetComponent<RollingBall>();
    if (!ball) {
        WarnOnce("the boulder template '" + rollingBall.path() + "' has no RollingBall");
        // Without RollingBall nothing would launch this copy or remove it after a fall, so it is
        // not kept.
        engine::Object::Destroy(boulder.get());
        return;
    }
    // The sign flips because the boulder compares a height difference: a fallDistance of 100
    // becomes a limit of -100.
    ball->destroyYLimit = -fallDistance;
    ball->Shot(p, speedMove);
}

}  // namespace game
