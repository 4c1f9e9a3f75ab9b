#pragma once
// TextCollider: a developer's command on a 3D text object: it notes which mesh the object draws
// and which its collider uses. The game itself never runs it.
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class TextCollider : public engine::Behaviour {
  public:
    static void RegisterType();

    // Stores the mesh filter's and the mesh collider's meshes; logs the object when it draws none.
    void Check();

    // Mesh names, written by Check.
    std::string useMesh;
    std::string useMeshCollider;
};

}  // namespace game
