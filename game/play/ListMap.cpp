/*
 * Registers the list of recording paths as text assets.
 */
#include "game/play/ListMap.h"

namespace game {

void ListMap::Fields(engine::StructFields<ListMap>& f) {
    f.Asset("data", &ListMap::data, "TextAsset");
}

}  // namespace game
