/*
 * Connects the tweens to the frame loop and to the runtime reset; the static flag keeps Update
 * from being hooked in twice.
 */
#include "engine/tween/TweenModule.h"

#include "engine/core/Runtime.h"
#include "engine/time/FrameLoop.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {

void InstallHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    FrameLoop::AddHook(Phase::Tweens, "tweens", [] { Tweens::Update(); });
    Runtime::AddResetHook([] { Tweens::Clear(); });
}

void RegisterComponents() {
    InstallHooks();
}

}  // namespace engine::tween
