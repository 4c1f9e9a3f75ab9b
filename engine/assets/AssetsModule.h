#pragma once
// The asset module's start-up: its frame-loop hooks (asynchronous resource and scene loads)
// and its reset hook. The app calls it once, with the other modules' RegisterComponents.
namespace engine::assets {

void RegisterComponents();

}  // namespace engine::assets
