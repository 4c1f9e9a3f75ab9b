#pragma once
// The physics module's start-up: registers its component types (with their fields) and installs
// its frame-loop hooks (the step in Phase::Physics, callbacks in Phase::Contacts) and the runtime
// reset hook. Later calls only register again.
namespace engine::physics {

void RegisterComponents();
// The hooks alone; the first physics world installs them too.
void InstallHooks();

}  // namespace engine::physics
