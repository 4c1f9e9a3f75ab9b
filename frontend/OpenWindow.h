#pragma once
// The frontend's entry: the window factory the app calls to play in a window.
#include "engine/app/Frontend.h"

namespace frontend {

// A window for the game, or nullptr with the reason (no display, no OpenGL 3.3).
std::unique_ptr<engine::app::Frontend> OpenWindow(const engine::app::WindowRequest& request,
                                                  std::string& reason);

}  // namespace frontend
