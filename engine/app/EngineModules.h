#pragma once
// Registers every engine module's component types and installs its frame-loop hooks, in one
// explicit place (never through static initialisers).
namespace engine::app {

void RegisterEngineModules();

}  // namespace engine::app
