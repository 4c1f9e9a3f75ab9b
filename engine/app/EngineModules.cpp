/*
 * Installs the scheduler first and then registers the modules one after another in a single
 * function, so the sequence of calls decides whose hooks run earlier when several share a phase;
 * reordering them can change how a frame behaves.
 */
#include "engine/app/EngineModules.h"

#include "engine/assets/AssetsModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/services/Services.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UIModule.h"

namespace engine::app {

void RegisterEngineModules() {
    // Hook order within a phase is the order of installation.
    Scheduler::Install();
    tween::RegisterComponents();
    assets::RegisterComponents();
    physics::RegisterComponents();
    render::RegisterComponents();
    ui::RegisterComponents();
    audio::RegisterComponents();
    services::RegisterComponents();
}

}  // namespace engine::app
