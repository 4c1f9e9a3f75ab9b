#pragma once
// The game's entry points for the driver: its component registration and its start.
#include "engine/app/Options.h"

namespace game {

void RegisterComponents();
void Start(const engine::app::Options& options);

}  // namespace game
