#pragma once
// The render module's start-up: registers its component types with their fields.
namespace engine::render {

void RegisterComponents();

}  // namespace engine::render
