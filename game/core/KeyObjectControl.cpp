#include "game/core/KeyObjectControl.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"

namespace game {

void KeyObjectControl::RegisterType() {
    engine::Registry::Register<KeyObjectControl>("KeyObjectControl")
        .Field("col", &KeyObjectControl::col)
        .Field("keyObj", &KeyObjectControl::keyObj)
        .Field("trs", &KeyObjectControl::trs)
        .Field("iscollect", &KeyObjectControl::iscollect)
        .Field("lastTime", &KeyObjectControl::lastTime)
        .Method("OnCollision", &KeyObjectControl::OnCollision);
}

void KeyObjectControl::OnCollision() {
    if (col) col->setEnabled(false);
    iscollect = true;
    lastTime = engine::Time::time() + 0.5f;
}

}  // namespace game
