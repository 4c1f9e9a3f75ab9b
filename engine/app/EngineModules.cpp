#include "engine/app/EngineModules.h"

#include "engine/time/Scheduler.h"
#include "engine/tween/TweenModule.h"

namespace engine::app {

void RegisterEngineModules() {
    // Hook order within a phase is the order of installation.
    Scheduler::Install();
    tween::RegisterComponents();
}

}  // namespace engine::app
