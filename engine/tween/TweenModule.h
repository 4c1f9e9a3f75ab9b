#pragma once
// The tween module's set-up: the engine's pass in the frame loop's tween phase and its reset.
namespace engine::tween {

// Installs the frame-loop hook and the runtime reset hook (once; later calls do nothing).
// Starting a tween installs them too, so a module that tweens works without the app's call.
void InstallHooks();
// The module's entry point for the app: it has no components, only the hooks.
void RegisterComponents();

}  // namespace engine::tween
