/*
 * Draws level pieces without repeats from saved bags and turns piece numbers into loaded or
 * instantiated templates. Each draw takes a number out of its bag, and the public draw methods
 * then store the bags, so the rotation survives a restart. Init drops numbers outside a bag's
 * range, because a drawn number goes straight into a template path. The loading half keeps no
 * state of its own and runs through LoadTemplate for preloading and instantiation alike.
 */
#include "game/core/DataRandomLevelManager.h"

#include <exception>
#include <string_view>
#include <unordered_set>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Registry.h"
#include "engine/device/NumberFormat.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "game/core/SavedRecord.h"

namespace game {

namespace {

void Fill(std::vector<int>& bag, int count) {
    for (int i = 0; i < count; ++i) bag.push_back(i);
}

// Takes one number from a bag, refilling it with 0..count-1 first when it is empty.
int Draw(std::vector<int>& bag, int count) {
    // The refill waits for the next draw, so an empty bag is a normal saved state. Right after a
    // refill, the number drawn last can come up again.
    if (bag.empty()) Fill(bag, count);
    // The upper bound has to be exclusive, since bag.size() is not a valid index.
    const int at = engine::math::Random::Range(0, static_cast<int>(bag.size()));
    const int number = bag[static_cast<size_t>(at)];
    // Erasing keeps the order of the rest: from 4, 7, 9 with at = 1, the draw gives 7 and leaves
    // 4, 9.
    bag.erase(bag.begin() + at);
    return number;
}

std::string FormatPath(std::string_view format, int number) {
    std::string path(format);
    const size_t at = path.find("{0}");
    // Index 4 becomes 005, so the start format gives Level/LevelRnd/start/dif01_005_v01. The first
    // 3 is the length of the placeholder, the second the minimum digits.
    if (at != std::string::npos) path.replace(at, 3, engine::device::FormatInteger(number + 1, 3));
    return path;
}

// Keeps the first of each number in 0..count-1; true when the bag had anything else.
bool Mend(std::vector<int>& bag, int count, const char* member) {
    std::unordered_set<int> seen;
    std::vector<int> kept;
    std::vector<int> dropped;
    for (int n : bag) {
        // The range test comes first, so only valid numbers enter seen; insert reports false for a
        // repeat. With count 7, the bag 3, 9, 3, 0 keeps 3, 0 and drops 9, 3.
        if (n >= 0 && n < count && seen.insert(n).second)
            kept.push_back(n);
        else
            dropped.push_back(n);
    }
    if (dropped.empty()) return false;
    if (engine::log::DebugEnabled()) {
        std::string text = std::string("Repaired data_random_level.") + member + ": dropped";
        for (int n : dropped) text += " " + std::to_string(n);
        engine::log::DebugText(text);
    }
    bag = std::move(kept);
    return true;
}

}  // namespace

void DataRandomLevelManager::RegisterType() {
    engine::Registry::Register<DataRandomLevelManager>("DataRandomLevelManager");
}

DataRandomLevelManager::DataRandomLevelManager() : dataName("data_random_level") {}

void DataRandomLevelManager::Init() {
    DataRandomLevel record;
    const SavedRecord::Outcome outcome = SavedRecord::Load(dataName, record, true);
    // The member must be set before the calls below: with it still empty, Record would call Init
    // again from inside Init.
    dataRandomLevel = std::move(record);
    if (outcome != SavedRecord::Outcome::Read) {
        CreateNewData();
        SaveData();
        return;
    }
    // A stored record is taken as it is, unless it holds numbers no bag can hold.
    if (RepairBags()) SaveData();
}

// Nothing is cleared here, so the bags must be empty beforehand, or their numbers would be in them
// twice.
void DataRandomLevelManager::CreateNewData() {
    DataRandomLevel& r = Record();
    Fill(r.IdStartMap, countStartMaps);
    Fill(r.IdMiddleMap, countMiddleMaps);
    Fill(r.IdEndleMap, countEndMaps);
    Fill(r.IdBonusMap, countBonusMaps);
}

void DataRandomLevelManager::SaveData() {
    SavedRecord::Save(dataName, Record());
}

std::vector<int> DataRandomLevelManager::GetMapRnd() {
    DataRandomLevel& r = Record();
    std::vector<int> pieces;
    pieces.push_back(Draw(r.IdStartMap, countStartMaps));
    pieces.push_back(Draw(r.IdMiddleMap, countMiddleMaps));
    pieces.push_back(Draw(r.IdEndleMap, countEndMaps));
    // One store covers the three draws; from here on the pieces count as used, whether or not the
    // level gets played.
    SaveData();
    return pieces;
}

int DataRandomLevelManager::GetBonusMap() {
    const int id = Draw(Record().IdBonusMap, countBonusMaps);
    SaveData();
    return id;
}

std::string DataRandomLevelManager::MapRndPath(int typeMap, int index) {
    const char* format = typeMap == 0 ? nameStartMaps : typeMap == 1 ? nameMiddleMaps : nameEndMaps;
    return FormatPath(format, index);
}

std::string DataRandomLevelManager::MapBonusPath(int id) {
    return FormatPath(nameBonusMaps, id);
}

engine::Ref<engine::GameObject> DataRandomLevelManager::InstantiateMapRnd(int typeMap, int index) {
    return LoadTemplate(MapRndPath(typeMap, index), true);
}

void DataRandomLevelManager::LoadMapRnd(int typeMap, int index) {
    LoadTemplate(MapRndPath(typeMap, index), false);
}

engine::Ref<engine::GameObject> DataRandomLevelManager::InstantiateMapBonus(int id) {
    return LoadTemplate(MapBonusPath(id), true);
}

void DataRandomLevelManager::LoadMapBomus(int id) {
    LoadTemplate(MapBonusPath(id), false);
}

DataRandomLevel& DataRandomLevelManager::Record() {
    if (!dataRandomLevel) {
        // Drawing before Init: load (or create) the bags now rather than lose the rotation.
        engine::log::DebugText("DataRandomLevelManager used before Init");
        Init();
    }
    return *dataRandomLevel;
}

bool DataRandomLevelManager::RepairBags() {
    DataRandomLevel& r = *dataRandomLevel;
    bool mended = Mend(r.IdStartMap, countStartMaps, "IdStartMap");
    // Mend stands left of || so that it runs for each bag; the other way round, one repaired bag
    // would skip the rest.
    mended = Mend(r.IdMiddleMap, countMiddleMaps, "IdMiddleMap") || mended;
    mended = Mend(r.IdEndleMap, countEndMaps, "IdEndleMap") || mended;
    mended = Mend(r.IdBonusMap, countBonusMaps, "IdBonusMap") || mended;
    return mended;
}

engine::Ref<engine::GameObject> DataRandomLevelManager::LoadTemplate(const std::string& path,
                                                                     bool instantiate) {
    std::string error;
    const engine::TemplateHandle level = engine::Resources::TryLoad<engine::Template>(path, &error);
    if (!level) {
        engine::log::DebugText("Cannot load level template " + path + ": " + error);
        return {};
    }
    if (!instantiate) return {};
    try {
        return engine::Instantiate(level);
    } catch (const std::exception& e) {
        // A template that loads but throws while being built ends like a missing one, so callers
        // have just the empty reference to check.
        engine::log::DebugText("Cannot instantiate level template " + path + ": " + e.what());
        return {};
    }
}

}  // namespace game
