/*
 * Update plays two phases chosen by iscollect: spinning until OnCollision sets it, then rising
 * until lastTime, when the key is hidden and the component switches itself off.
 */
#include "game/core/KeyObjectControl.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"

namespace game {

namespace {

constexpr float kSpin = 2.0f;  // degrees per frame
constexpr float kRiseSpeed = 20.0f;
constexpr float kRiseTime = 0.5f;

}  // namespace

void KeyObjectControl::RegisterType() {
    engine::Registry::Register<KeyObjectControl>("KeyObjectControl")
        .Field("col", &KeyObjectControl::col)
        .Field("keyObj", &KeyObjectControl::keyObj)
        .Field("trs", &KeyObjectControl::trs)
        .Field("iscollect", &KeyObjectControl::iscollect)
        .Field("lastTime", &KeyObjectControl::lastTime)
        .Method("Init", &KeyObjectControl::Init)
        .Method("OnCollision", &KeyObjectControl::OnCollision);
}

void KeyObjectControl::Update() {
    if (!iscollect) {
        // The step is per frame, so the spin follows the frame rate: 120 degrees a second at 60
        // frames.
        if (trs) trs->Rotate(engine::math::Vec3(0.0f, 0.0f, 1.0f), kSpin, engine::Space::Self);
        return;
    }
    // World space, because the spin has turned the part's own up axis. The rise covers about 20 *
    // 0.5 = 10 units.
    if (trs)
        trs->Translate(engine::math::Vec3(0.0f, kRiseSpeed * engine::Time::deltaTime(), 0.0f),
                       engine::Space::World);
    if (engine::Time::time() >= lastTime) {
        setEnabled(false);
        if (keyObj) keyObj->SetActive(false);
    }
}

void KeyObjectControl::Init() {
    setEnabled(true);
    iscollect = false;
}

void KeyObjectControl::OnCollision() {
    if (col) col->setEnabled(false);
    iscollect = true;
    // A further call during the rise would move its end back to half a second from then.
    lastTime = engine::Time::time() + kRiseTime;
}

}  // namespace game
