/*
 * Binds the members of a catalogue entry to their registry field names; the picture is declared a
 * Sprite asset, the other names plain fields.
 */
#include "game/core/BaseBall.h"

namespace game {

void BaseBall::Fields(engine::StructFields<BaseBall>& f) {
    f.Field("id", &BaseBall::id)
        .Field("currency", &BaseBall::currency)
        .Field("value", &BaseBall::value)
        .Field("namePath", &BaseBall::namePath)
        .Asset("imgAvatar", &BaseBall::imgAvatar, "Sprite")
        .Field("nameBall", &BaseBall::nameBall)
        .Field("typeBall", &BaseBall::typeBall);
}

}  // namespace game
