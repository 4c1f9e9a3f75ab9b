/*
 * Forwards the app's window request to SdlWindow, so callers need not include SDL or GL headers.
 */
#include "frontend/OpenWindow.h"

#include "frontend/SdlWindow.h"

namespace frontend {

std::unique_ptr<engine::app::Frontend> OpenWindow(const engine::app::WindowRequest& request,
                                                  std::string& reason) {
    return SdlWindow::Open(request, reason);
}

}  // namespace frontend
