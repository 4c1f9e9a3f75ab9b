#pragma once
// DataWorldmapManager: the world catalogue and the mini-map skies (set with the scene) and the
// saved state of the worlds ("data_worldmap"). Unlike the ball record, the world record keeps its
// stored order, its entries of worlds the catalogue dropped and its ads counts across start-ups.
#include <optional>
#include <string>
#include <vector>

#include "game/core/BaseWorldmap.h"
#include "game/core/DataWorldmapAll.h"
#include "game/core/Dictionary.h"
#include "game/core/MiniWorlmap.h"
#include "game/core/SingletonAbstract.h"

namespace game {

class DataWorldmapManager : public SingletonAbstract<DataWorldmapManager> {
  public:
    static void RegisterType();
    DataWorldmapManager();

    void LateAwake() override {}
    void LateStart() override {}

    const Dictionary<int, BaseWorldmap>& BaseWorldDic() const { return baseWorldDic; }
    const Dictionary<int, MiniWorlmap>& MiniWorldDic() const { return miniWorldDic; }
    // The saved state; null before Init.
    DataWorldmapAll* Data() { return data ? &*data : nullptr; }

    // Loads the record (or creates it), appends the worlds it lacks locked, raises the red dot on
    // a new day, and builds the catalogues by id. The record is stored when it was created or
    // changed.
    void Init();
    void SaveData();
    // Clears the red dot and stores the record; the selection screen calls it when it closes.
    void ResetNoti();
    // Unlocks a world, raises the red dot and reports the unlock; the caller stores the record.
    void UnlockWorldmap(int index);
    // Selects a world; the caller stores the record.
    void SelectWorldmap(int index);
    // Selects a world as the environment portal passes into it, and stores the record.
    void SelectWorlmap(int index, int lastindex);
    int GetCurrentSkybox();
    // The world the environment portal shows next: the one after the world it showed last,
    // passing over the selected one and starting again at the front past the end.
    int GetNextSkyBox();
    // A locked coin world the player can almost afford (at most 10 % short); -1 when none.
    int GetWorldOfferAdsCoin();

    // Set with the scene.
    std::vector<BaseWorldmap> baseWorldmaps;
    std::vector<MiniWorlmap> miniWorlmaps;

  private:
    DataWorldmapAll& Record();

    Dictionary<int, BaseWorldmap> baseWorldDic;
    Dictionary<int, MiniWorlmap> miniWorldDic;
    std::string dataName;
    std::optional<DataWorldmapAll> data;
};

}  // namespace game
