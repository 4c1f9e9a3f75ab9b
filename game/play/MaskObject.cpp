/*
 * Sets the render queue once, at Start, through each listed object's mesh renderer, so an object
 * added to the list later keeps its own queue.
 */
#include "game/play/MaskObject.h"

#include "engine/core/Registry.h"
#include "engine/render/Renderer.h"

namespace game {

void MaskObject::RegisterType() {
    engine::Registry::Register<MaskObject>("MaskObject").Field("ObjMasked", &MaskObject::ObjMasked);
}

void MaskObject::Start() {
    for (const engine::Ref<engine::GameObject>& g : ObjMasked) {
        if (!g) continue;
        if (auto r = g->GetComponent<engine::MeshRenderer>()) r->material().setRenderQueue(kMaskedQueue);
    }
}

}  // namespace game
