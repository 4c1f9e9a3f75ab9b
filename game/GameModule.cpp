#include "game/GameModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/core/RunReporter.h"

namespace game {

void RegisterComponents() {
    engine::Registry::Register<RunReporter>("RunReporter");
}

void Start(const engine::app::Options&) {
    auto reporter = engine::GameObject::Create("RunReporter");
    reporter->AddComponent<RunReporter>();
}

}  // namespace game
