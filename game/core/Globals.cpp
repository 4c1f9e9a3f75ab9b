/*
 * Holds the application state in a static slot that starts as unknown, and registers the names of
 * its values.
 */
#include "game/core/Globals.h"

#include "engine/core/Registry.h"
#include "game/core/StaticState.h"

namespace game {

namespace {
struct GlobalsState {
    AppState appState = AppState::unknown;
};
}  // namespace

// Returns a reference into the slot, so callers read and assign the state through this one call.
AppState& Globals::appState() {
    return StaticState<GlobalsState>().appState;
}

void Globals::RegisterType() {
    engine::Registry::Enum<AppState>("AppState", {{"unknown", AppState::unknown},
                                                  {"init", AppState::init},
                                                  {"loading", AppState::loading},
                                                  {"menu", AppState::menu},
                                                  {"game", AppState::game}});
}

}  // namespace game
