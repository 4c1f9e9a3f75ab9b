#pragma once
// MiniWorlmap: one sky of the mini maps, set with the scene. The mini-map portal draws an id from
// 0 to the number of entries - 1, so the ids are those positions.
#include <string>

#include "engine/core/Registry.h"

namespace game {

struct MiniWorlmap {
    int id = 0;
    // A sky material's name.
    std::string materialSkybox;

    static void Fields(engine::StructFields<MiniWorlmap>& f);
};

}  // namespace game
