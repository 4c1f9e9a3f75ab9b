/*
 * Registers both members as serialized fields, with materialSkybox referring to a Material asset.
 */
#include "game/core/MiniWorlmap.h"

namespace game {

void MiniWorlmap::Fields(engine::StructFields<MiniWorlmap>& f) {
    f.Field("id", &MiniWorlmap::id).Asset("materialSkybox", &MiniWorlmap::materialSkybox, "Material");
}

}  // namespace game
