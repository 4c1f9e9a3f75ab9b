/*
 * Gives the registry a name for each currency value; DataBallManager calls this before registering
 * its own type and catalogue field.
 */
#include "game/core/Currency.h"

#include "engine/core/Registry.h"

namespace game {

void RegisterCurrency() {
    engine::Registry::Enum<Currency>("Currency", {{"coin", Currency::coin},
                                                  {"ads", Currency::ads},
                                                  {"iap", Currency::iap},
                                                  {"limit", Currency::limit}});
}

}  // namespace game
