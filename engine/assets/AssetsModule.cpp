#include "engine/assets/AssetsModule.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Runtime.h"
#include "engine/time/FrameLoop.h"

namespace engine::assets {

void RegisterComponents() {
    // Hooks are keyed by name, so calling this again replaces rather than doubles them.
    FrameLoop::AddHook(Phase::ServiceResults, "assets.resources", [] { Resources::ProcessRequests(); });
    FrameLoop::AddHook(Phase::ServiceResults, "assets.scenes", [] { SceneManager::ReadPending(); });
    FrameLoop::AddHook(Phase::SceneActivation, "assets.scenes", [] { SceneManager::ActivatePending(); });
    static bool resetHook = false;
    if (!resetHook) {
        resetHook = true;
        Runtime::AddResetHook([] {
            Resources::Clear();
            SceneManager::Clear();
        });
    }
}

}  // namespace engine::assets
