/*
 * Fires projectiles along a line that is set once and then reused. Init only calls Activate, which
 * turns the two local end points into world points and sets isActive; each Shot then makes one
 * projectile, attaches and turns it, and hands the line and speed to its BulletBall. A template
 * that is missing or lacks that component produces a warning and no shot.
 */
#include "game/play/BulletBallSpawner2.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/math/Rotation.h"
#include "game/play/BulletBall.h"

namespace game {

void BulletBallSpawner2::RegisterType() {
    using S = BulletBallSpawner2;
    engine::Registry::Register<S>("BulletBallSpawner2")
        .Field("bulletBall", &S::bulletBall)
        .Field("bulletSpeed", &S::bulletSpeed)
        .Field("delay", &S::delay)
        .Field("interval", &S::interval)
        .Field("intervalVariation", &S::intervalVariation)
        .Field("bulletStartLocal", &S::bulletStartLocal)
        .Field("bulletEndLocal", &S::bulletEndLocal)
        .Field("bulletStart", &S::bulletStart)
        .Field("bulletEnd", &S::bulletEnd)
        .Field("isActive", &S::isActive)
        .Field("init", &S::init)
        .Field("startTime", &S::startTime)
        .Field("running", &S::running)
        .Field("lastIntervalTime", &S::lastIntervalTime)
        .Field("nextDuration", &S::nextDuration)
        .Method("Init", &S::Init)
        .Method("Activate", &S::Activate)
        .Method("Shot", &S::Shot);
}

void BulletBallSpawner2::Init() {
    Activate();
}

void BulletBallSpawner2::Activate() {
    // Computed only here, so if the launcher moves later the line stays put until Activate runs
    // again.
    bulletStart = transform().TransformPoint(bulletStartLocal);
    bulletEnd = transform().TransformPoint(bulletEndLocal);
    isActive = true;
}

void BulletBallSpawner2::Shot() {
    const engine::TemplateHandle t = bulletBall.Load();
    if (!t) {
        WarnOnce("no projectile template '" + bulletBall.path() + "'");
        return;
    }
    auto projectile = engine::Instantiate(t);
    // Parent and rotation come before BulletBall::Shot, which derives the spin from the transform.
    // The parent is also the launcher whose axis the flight is held to.
    projectile->transform().SetParent(&transform(), true);
    // The launcher's rotation turned a quarter about its own x axis, so the projectile's forward
    // is the launcher's up (and its spin, below, follows from that).
    projectile->transform().setRotation(transform().rotation() *
                                        engine::math::AngleAxis(-90.0f, Vec3(1.0f, 0.0f, 0.0f)));
    auto bullet = projectile->GetComponent<BulletBall>();
    if (!bullet) {
        WarnOnce("the projectile template '" + bulletBall.path() + "' has no BulletBall");
        // The copy already exists at this point, so it is destroyed; otherwise each failed shot
        // would leave one behind.
        engine::Object::Destroy(projectile.get());
        return;
    }
    bullet->Shot(bulletStart, bulletEnd, bulletSpeed, false);
}

}  // namespace game
