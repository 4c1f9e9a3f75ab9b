#pragma once
// DataRandomLevelManager: the four shuffle bags of random-level pieces (start, middle, end and
// bonus maps), saved as "data_random_level" so that the rotation goes on across runs: every piece
// of a kind is drawn once before any is drawn again. It also turns a piece number into its
// packaged template's path and loads or instantiates it for the level chain.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/DataRandomLevel.h"
#include "game/core/SingletonAbstract.h"

namespace game {

class DataRandomLevelManager : public SingletonAbstract<DataRandomLevelManager> {
  public:
    // Registers the type with its reflected fields and methods.
    static void RegisterType();
    // How many pieces of each kind are packaged; fixed, numbered from 0.
    static constexpr int countStartMaps = 35;
    static constexpr int countMiddleMaps = 18;
    static constexpr int countEndMaps = 36;
    static constexpr int countBonusMaps = 7;
    // Template path formats; {0} is the piece number + 1 in at least three digits.
    static constexpr const char* nameStartMaps = "Level/LevelRnd/start/dif01_{0}_v01";
    static constexpr const char* nameMiddleMaps = "Level/LevelRnd/middle/dif03_{0}_v01";
    static constexpr const char* nameEndMaps = "Level/LevelRnd/end/dif04_{0}_v01";
    static constexpr const char* nameBonusMaps = "Level/LevelRnd/bonus/bonus_{0}_v01";

    DataRandomLevelManager();

    void LateAwake() override {}
    void LateStart() override {}

    // Loads the bags, or creates full ones (stored at once) when nothing readable is stored.
    void Init();
    // Appends every piece number of each kind, in ascending order, to its bag.
    void CreateNewData();
    void SaveData();
    // One start, one middle and one end piece, in that order; stores the bags.
    std::vector<int> GetMapRnd();
    // One bonus map; stores the bags.
    int GetBonusMap();

    // Kind 0 is a start piece, 1 a middle piece, anything else an end piece. Instantiation puts
    // the piece at the root of the scene with the template's own placement; a missing template
    // gives none (logged).
    engine::Ref<engine::GameObject> InstantiateMapRnd(int typeMap, int index);
    // Loads the template without instantiating it, so that a later instantiation is quick.
    void LoadMapRnd(int typeMap, int index);
    engine::Ref<engine::GameObject> InstantiateMapBonus(int id);
    void LoadMapBomus(int id);

    static std::string MapRndPath(int typeMap, int index);
    static std::string MapBonusPath(int id);

    // The bags; null before Init.
    DataRandomLevel* Data() { return dataRandomLevel ? &*dataRandomLevel : nullptr; }
    void SetData(const DataRandomLevel& value) { dataRandomLevel = value; }

  private:
    DataRandomLevel& Record();
    // Drops numbers that are out of range or already in the bag; true when anything went.
    bool RepairBags();
    // The one way to the packaged templates: none, with a log line, when the path has no
    // readable template (or it cannot be built).
    static engine::Ref<engine::GameObject> LoadTemplate(const std::string& path, bool instantiate);

    std::string dataName;
    std::optional<DataRandomLevel> dataRandomLevel;
};

}  // namespace game
