/*
 * Plays the effects of a hit on one segment and hands its multiplier back to the caller. The blink
 * runs on as a routine over later frames, while the caption, the wheel stop and the burst are
 * triggered within the call.
 */
#include "game/play/ValueEndGameSuperBonus.h"

#include "engine/core/Registry.h"
#include "engine/device/Culture.h"
#include "engine/device/NumberFormat.h"
#include "engine/math/Rotation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/time/Wait.h"
#include "game/play/RotateControl.h"
#include "game/screens/UIControl.h"

namespace game {

void ValueEndGameSuperBonus::RegisterType() {
    using V = ValueEndGameSuperBonus;
    engine::Registry::Register<V>("ValueEndGameSuperBonus")
        .Field("value", &V::value)
        .Field("rotateObj", &V::rotateObj)
        .Field("meshRenderer", &V::meshRenderer)
        .Field("delayTime", &V::delayTime)
        .Field("par", &V::par)
        .Field("snapPoint", &V::snapPoint);
}

float ValueEndGameSuperBonus::GetValue() {
    StartCoroutine(Blink());
    // The decimal sign follows the current culture: 2.5 reads "x2.5" or "x2,5".
    if (auto ui = UIControl::Instance())
        ui->InitxtBonus("x" + engine::device::FormatGeneral(value, engine::device::Culture::Current()));
    if (rotateObj) rotateObj->StopRotate();
    if (par) {
        engine::Transform& burst = par->transform();
        // Parent first: the local position and rotation set below are relative to this segment
        // only once it is the parent.
        burst.SetParent(&transform(), true);
        if (snapPoint) burst.setLocalPosition(snapPoint->localPosition());
        burst.setLocalRotation(engine::math::IdentityQuat());
        par->Play();
    }
    return value;
}

engine::Routine ValueEndGameSuperBonus::Blink() {
    // The count must stay even for the renderer to end in its first state. With the default delay
    // the routine lasts 8 * 0.3 = 2.4 seconds.
    for (int i = 0; i < 8; ++i) {
        if (meshRenderer) meshRenderer->setEnabled(!meshRenderer->enabled());
        co_await engine::WaitForSeconds(delayTime);
    }
}

}  // namespace game
