#pragma once
// BananaModeMananger: the banana mode's five rivals. When a banana map is built it draws five
// different recordings of that map, makes a rival for each with a generated name on its board and
// stands them at the start; when the run starts it starts them (they replay on after the banana
// clock has run out); when the player leaves the mode it gives the skins back and destroys them.
// Nothing is ranked.
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/SingletonAbstract.h"
#include "game/play/ListMap.h"

namespace game {

class BallBehaviourCustom;

class BananaModeMananger : public SingletonAbstract<BananaModeMananger> {
  public:
    static void RegisterType();

    void LateAwake() override {}
    void LateStart() override {}

    // Sets up the rivals of map `indexMap_` waiting at `trs`, each named.
    void Init(engine::Transform* trs, int indexMap_);
    void Play();
    // Skins back to the pools, rivals destroyed.
    void ClearData();

    const std::vector<engine::Ref<BallBehaviourCustom>>& BallBehaviourCustoms() const {
        return ballBehaviourCustoms;
    }

    engine::TemplateRef objBallRace;
    std::vector<engine::Ref<engine::GameObject>> bananaBall;
    std::vector<engine::Ref<BallBehaviourCustom>> ballBehaviourCustoms;
    int indexMap = 0;
    std::vector<ListMap> listMaps;
};

}  // namespace game
