/*
 * Binds the members of a world entry to their registry field names, declaring both pictures Sprite
 * assets and the sky a Material asset.
 */
#include "game/core/BaseWorldmap.h"

namespace game {

void BaseWorldmap::Fields(engine::StructFields<BaseWorldmap>& f) {
    f.Field("id", &BaseWorldmap::id)
        .Field("currency", &BaseWorldmap::currency)
        .Field("value", &BaseWorldmap::value)
        .Asset("sprAva", &BaseWorldmap::sprAva, "Sprite")
        .Asset("sprRw", &BaseWorldmap::sprRw, "Sprite")
        .Asset("materialSkyBox", &BaseWorldmap::materialSkyBox, "Material");
}

}  // namespace game
