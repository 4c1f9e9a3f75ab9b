#pragma once
// The game's entry point for the driver: its component registration. The driver then loads
// scene 0 of the build list (content/Scenes/Startup.json).
namespace game {

void RegisterComponents();

}  // namespace game
