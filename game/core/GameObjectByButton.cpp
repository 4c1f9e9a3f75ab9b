/*
 * Polls a named key on each update and flips the target's active state; both are fields registered
 * by name.
 */
#include "game/core/GameObjectByButton.h"

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"

namespace game {

void GameObjectByButton::RegisterType() {
    engine::Registry::Register<GameObjectByButton>("GameObjectByButton")
        .Field("key", &GameObjectByButton::key)
        .Field("target", &GameObjectByButton::target);
}

void GameObjectByButton::Update() {
    // The name is validated first, so GetKeyDown is never asked about an invalid key.
    if (!engine::KeyNames::IsValid(key) || !engine::Input::GetKeyDown(key)) return;
    if (target) target->SetActive(!target->activeSelf());
}

}  // namespace game
