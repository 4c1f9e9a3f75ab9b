#include "game/play/HammerControl.h"

#include "engine/core/Registry.h"
#include "engine/math/Rotation.h"

namespace game {

void HammerControl::RegisterType() {
    MoveCycle::RegisterStateMove();
    using H = HammerControl;
    engine::Registry::Register<H>("HammerControl")
        .Field("rig", &H::rig)
        .Field("easeStart", &H::easeStart)
        .Field("easeBack", &H::easeBack)
        .Field("startValue", &H::startValue)
        .Field("endValue", &H::endValue)
        .Field("isBack", &H::isBack)
        .Field("isLoop", &H::isLoop)
        .Field("delayTime", &H::delayTime)
        .Field("delayTimeBack", &H::delayTimeBack)
        .Field("delayTimeLoop", &H::delayTimeLoop)
        .Field("timeStart", &H::timeStart)
        .Field("timeBack", &H::timeBack)
        .Field("timeCount", &H::timeCount)
        .Field("isCurrent", &H::isCurrent)
        .Field("stateMove", &H::stateMove)
        .Method("CallStart", &H::CallStart)
        .Method("CallDestroy", &H::CallDestroy);
}

void HammerControl::MoveTo(const Vec3& from, const Vec3& to, float p) {
    // The angles are blended, not the rotations, so a swing passes through the angles between its
    // ends even where a blend of rotations would take a shorter way.
    const engine::math::Quat q = engine::math::Euler(from + (to - from) * p);
    if (rig)
        rig->MoveRotation(q);
    else
        transform().setRotation(q);
}

void HammerControl::SnapTo(const Vec3& v) {
    const engine::math::Quat q = engine::math::Euler(v);
    if (!rig) {
        transform().setRotation(q);
        return;
    }
    // As for the platform: a teleport, and a rotation to the same place replacing any asked before.
    rig->setRotation(q);
    rig->MoveRotation(q);
}

}  // namespace game
