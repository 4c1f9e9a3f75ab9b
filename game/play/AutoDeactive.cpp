#include "game/play/AutoDeactive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace game {

void AutoDeactive::RegisterType() {
    engine::Registry::Register<AutoDeactive>("AutoDeactive")
        .Field("delayTime", &AutoDeactive::delayTime)
        .Field("isDestroy", &AutoDeactive::isDestroy)
        .Method("Deactive", &AutoDeactive::Deactive);
}

void AutoDeactive::OnEnable() {
    if (delayTime != 0.0f) Invoke("Deactive", delayTime);
}

void AutoDeactive::Deactive() {
    engine::GameObject& g = gameObject();
    // Removal waits for the end of the frame, so the object is still there to switch off.
    if (isDestroy) engine::Object::Destroy(g);
    if (g.activeSelf()) g.SetActive(false);
}

}  // namespace game
