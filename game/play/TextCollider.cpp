/*
 * Copies the mesh names of two components into fields where they can be compared; it runs only
 * through the registered Check command.
 */
#include "game/play/TextCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"

namespace game {

void TextCollider::RegisterType() {
    engine::Registry::Register<TextCollider>("TextCollider")
        .Field("useMesh", &TextCollider::useMesh)
        .Field("useMeshCollider", &TextCollider::useMeshCollider)
        .Method("Check", &TextCollider::Check);
}

void TextCollider::Check() {
    auto filter = GetComponent<engine::MeshFilter>();
    auto collider = GetComponent<engine::MeshCollider>();
    useMesh = filter ? filter->mesh() : std::string();
    useMeshCollider = collider ? collider->mesh() : std::string();
    // The test is on sharedMesh, not on the name just stored. A missing filter is logged as well,
    // a missing collider is not.
    if (!filter || !filter->sharedMesh()) engine::log::Info("TextCollider: '{}' has no mesh", name());
}

}  // namespace game
