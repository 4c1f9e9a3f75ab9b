#include "game/play/MoveingPlatform.h"

#include "engine/core/Registry.h"

namespace game {

void MoveingPlatform::RegisterType() {
    MoveCycle::RegisterStateMove();
    using M = MoveingPlatform;
    engine::Registry::Register<M>("MoveingPlatform")
        .Field("rig", &M::rig)
        .Field("easeStart", &M::easeStart)
        .Field("easeBack", &M::easeBack)
        .Field("startValue", &M::startValue)
        .Field("endValue", &M::endValue)
        .Field("isBack", &M::isBack)
        .Field("isLoop", &M::isLoop)
        .Field("delayTime", &M::delayTime)
        .Field("delayTimeBack", &M::delayTimeBack)
        .Field("delayTimeLoop", &M::delayTimeLoop)
        .Field("timeStart", &M::timeStart)
        .Field("timeBack", &M::timeBack)
        .Field("timeCount", &M::timeCount)
        .Field("isCurrent", &M::isCurrent)
        .Field("originPos", &M::originPos)
        .Field("stateMove", &M::stateMove)
        .Field("aud", &M::aud)
        .Method("CallStart", &M::CallStart)
        .Method("CallDestroy", &M::CallDestroy);
}

void MoveingPlatform::Start() {
    // Heard only while moving: the volume stays where the last move left it.
    if (aud) aud->Play();
}

void MoveingPlatform::MoveTo(const Vec3& from, const Vec3& to, float p) {
    const Vec3 target = originPos + from + (to - from) * p;
    if (rig)
        rig->MovePosition(target);
    else
        transform().setPosition(target);
}

void MoveingPlatform::SnapTo(const Vec3& v) {
    const Vec3 target = originPos + v;
    if (!rig) {
        transform().setPosition(target);
        return;
    }
    // The teleport, and a move to the same place so that a move asked earlier in this step
    // cannot carry the body off again.
    rig->setPosition(target);
    rig->MovePosition(target);
}

void MoveingPlatform::OnCallStart() {
    originPos = rig ? rig->position() : transform().position();
}

void MoveingPlatform::OnProgress(float p) {
    if (aud) aud->setVolume(p <= 0.5f ? 2.0f * p : 2.0f * (1.0f - p));
}

}  // namespace game
