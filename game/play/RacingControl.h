#pragma once
// RacingControl: the race against the rival balls. When a race map is built it draws five
// different recordings of that map, makes a rival for each and stands them at the start; when
// the run starts it starts them; every frame of the race it ranks the six balls by their distance
// to the finish and writes the rank labels on their boards; when the player leaves the mode it
// gives the skins back and destroys the rivals. The race result reads the player's rank.
//
// The player's distance at the start (`maxDistance`, the scale of the race sliders) is measured on
// the frame after set-up, once the ball stands at the start.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/SingletonAbstract.h"
#include "game/play/ListBall.h"
#include "game/play/ListMap.h"

namespace game {

class BallBehaviourCustom;

class RacingControl : public SingletonAbstract<RacingControl> {
  public:
    static void RegisterType();

    void LateAwake() override {}
    void LateStart() override {}
    void Update() override;
    void OnDisable() override;

    // Sets up a race on map `indexMap_` with the rivals waiting at `trs`.
    void Init(engine::Transform* trs, int indexMap_);
    void Play();
    // Ends the race: skins back to the pools, rivals destroyed, ranking off. `listBalls_2` keeps
    // its entries until the next set-up.
    void ClearData();
    // The player's rank from 0; 0 with no race.
    int GetPosRacing() const;
    // The label of the player's rank; "" with no race, or a rank without a label.
    std::string GetPosStringRacing() const;
    // Each ball's board shows the label of its rank (a rival's only while it replays).
    void ChangeText();
    // Measures the running balls and sorts the ranking.
    void UpdatePos();

    const std::vector<engine::Ref<BallBehaviourCustom>>& BallBehaviourCustoms() const {
        return ballBehaviourCustoms;
    }
    const std::vector<std::shared_ptr<ListBall>>& ListBalls() const { return listBalls_2; }

    float maxDistance = 0.0f;
    engine::TemplateRef objBallRace;
    std::vector<engine::Ref<engine::GameObject>> racingballs;
    std::vector<engine::Ref<BallBehaviourCustom>> ballBehaviourCustoms;
    int indexMap = 0;
    std::vector<ListMap> listMaps;
    // Entry k labels rank k (0 = first); ranks beyond it get an empty label.
    std::vector<std::string> stringIndex;
    // The ranking, sorted every frame of a race; listBalls_2 holds the same entries in creation
    // order: the rivals, then the player (index -1).
    std::vector<std::shared_ptr<ListBall>> listBalls;
    std::vector<std::shared_ptr<ListBall>> listBalls_2;
    bool ischekc = false;
    bool dis = false;

  private:
    std::string Label(size_t rank) const;
    std::vector<ListBall> SortedEntries() const;
    std::vector<ListBall> CreationEntries() const;
};

}  // namespace game
