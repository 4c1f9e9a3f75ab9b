#pragma once
// The render module's start-up: its asset kinds (materials, meshes, animator controllers), the
// animators-and-particles phase, its reset hook and its component types.
#include <nlohmann/json.hpp>

namespace engine::render {

void RegisterComponents();

// The "render" section of the dump: the scene's sky.
nlohmann::ordered_json DumpSection();

}  // namespace engine::render
