/*
 * Builds the run's state as ordered JSON and registers the builder with the state dump. What is
 * registered is a function and not a finished object, so the values are those of the moment the
 * dump calls it.
 */
#include "game/core/RunStateSection.h"

#include "engine/app/StateDump.h"
#include "engine/core/GameObject.h"
#include "game/core/EnumName.h"
#include "game/core/Game.h"
#include "game/core/GameTimeKeeper.h"
#include "game/core/Globals.h"

namespace game {

nlohmann::ordered_json RunStateSection() {
    nlohmann::ordered_json s;
    s["appState"] = EnumName(Globals::appState());
    s["gameState"] = EnumName(Game::gameState());
    s["gameStatePrevious"] = EnumName(Game::gameStatePrevious());
    // Read without creating one: the dump changes nothing.
    engine::Ref<GameTimeKeeper> keeper;
    if (auto g = engine::GameObject::Find("GameTimeKeeper")) keeper = g->GetComponent<GameTimeKeeper>();
    if (keeper) {
        s["stopwatch"] = {{"state", EnumName(keeper->sessionTimerState)}, {"text", keeper->ToString()}};
    } else {
        // An explicit null keeps the key present when there is no stopwatch.
        s["stopwatch"] = nullptr;
    }
    return s;
}

void AddRunStateSection() {
    engine::app::StateDump::AddSection("game", [] { return RunStateSection(); });
}

}  // namespace game
