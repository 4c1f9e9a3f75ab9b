#pragma once
// RivalSpawner: what the race and banana managers share about their rivals. Spawn draws distinct
// recordings of one map with the run's random source and makes a rival for each, all waiting at
// one start; Clear gives their skins back to the pools and destroys them, last to first.
//
// A recording that is not there, or holds no frame to replay, is logged and its rival left out,
// so the map races with the rivals it can field; fewer than five is logged once per set-up.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/play/ListMap.h"

namespace game {

class BallBehaviourCustom;

class RivalSpawner {
  public:
    static constexpr int kRivals = 5;

    // Appends the new rivals to `instances` and their replaying components to `customs` (same
    // order), calling `made` on each after its Init. `owner` names the manager in log lines.
    static void Spawn(const std::string& owner, const engine::TemplateRef& rivalTemplate,
                      const std::vector<ListMap>& listMaps, int indexMap, engine::Transform* trs,
                      std::vector<engine::Ref<engine::GameObject>>& instances,
                      std::vector<engine::Ref<BallBehaviourCustom>>& customs,
                      const std::function<void(BallBehaviourCustom&)>& made = {});
    // Skins back to the pools (detached), `customs` emptied, then the instances destroyed from the
    // last to the first and `instances` emptied.
    static void Clear(std::vector<engine::Ref<engine::GameObject>>& instances,
                      std::vector<engine::Ref<BallBehaviourCustom>>& customs);
};

}  // namespace game
