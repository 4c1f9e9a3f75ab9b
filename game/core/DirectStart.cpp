/*
 * Brings up the data root when a scene wakes without one, then initialises the saved data and,
 * where present, the advertising service.
 */
#include "game/core/DirectStart.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "game/core/DataManager.h"
#include "game/services/AdsControl.h"

namespace game {

void DirectStart::RegisterType() {
    engine::Registry::Register<DirectStart>("DirectStart").Field("dataRoot", &DirectStart::dataRoot);
}

void DirectStart::Awake() {
    if (DataManager::Instance()) return;
    engine::log::DebugText("DirectStart: the game scene opened on its own; the data root comes up here");
    if (!dataRoot) {
        engine::log::Error("DirectStart: no data root prefab set with the scene");
        return;
    }
    engine::Instantiate(dataRoot);
    // Asked for again because the first lookup found nothing. A prefab without the manager ends in
    // a log line here instead of a call on null.
    const engine::Ref<DataManager> root = DataManager::Instance();
    if (!root) {
        engine::log::Error("DirectStart: the data root prefab holds no DataManager");
        return;
    }
    root->Init();
    if (auto ads = AdsControl::instance()) ads->Init();
}

}  // namespace game
