/*
 * Merges the saved world states with the scene's catalogue and tells which world is selected,
 * which comes next and which to offer for coins. The catalogue lists must be set before Init,
 * which builds the lookup dictionaries from them and adds states for worlds the record lacks.
 * UnlockWorldmap and SelectWorldmap change memory only, so their changes last only if a save
 * follows, while ResetNoti and SelectWorlmap store at once.
 */
#include "game/core/DataWorldmapManager.h"

#include <string>
#include <utility>

#include "engine/core/Registry.h"
#include "engine/device/LocalClock.h"
#include "engine/log/Log.h"
#include "game/core/CoinOffer.h"
#include "game/core/SavedRecord.h"
#include "game/services/FirebaseAnalyticsControl.h"

namespace game {

void DataWorldmapManager::RegisterType() {
    RegisterCurrency();
    engine::Registry::Register<DataWorldmapManager>("DataWorldmapManager")
        .Field("baseWorldmaps", &DataWorldmapManager::baseWorldmaps)
        .Field("miniWorlmaps", &DataWorldmapManager::miniWorlmaps)
        .Method("ResetNoti", &DataWorldmapManager::ResetNoti);
}

DataWorldmapManager::DataWorldmapManager() : dataName("data_worldmap") {}

void DataWorldmapManager::Init() {
    DataWorldmapAll record;
    bool store = false;
    if (SavedRecord::Load(dataName, record, false) != SavedRecord::Outcome::Read) {
        // A fresh record starts with only world 0 unlocked.
        for (const BaseWorldmap& w : baseWorldmaps) record.Data.TryAdd(w.id, DataWorldmap(w.id, w.id == 0));
        record.IndexWorldmap = 0;
        store = true;
    } else {
        // TryAdd stands left of || so that it runs for each world even once store is true. Worlds
        // added to an existing record start locked.
        for (const BaseWorldmap& w : baseWorldmaps)
            store = record.Data.TryAdd(w.id, DataWorldmap(w.id)) || store;
        const std::int64_t today = engine::device::LocalClock::Today();
        if (today > record.LastDate) {
            record.LastDate = today;
            record.IsNoti = true;
            store = true;
        }
    }
    // Cleared first so that a repeated Init keeps no old entries, and rebuilt before the check of
    // the selected world, which looks in it.
    baseWorldDic.clear();
    for (const BaseWorldmap& w : baseWorldmaps) baseWorldDic.TryAdd(w.id, w);
    miniWorldDic.clear();
    for (const MiniWorlmap& m : miniWorlmaps) miniWorldDic.TryAdd(m.id, m);
    if (!baseWorldDic.ContainsKey(record.IndexWorldmap)) {
        // A selected world the catalogue lacks would leave the level chain without a sky.
        engine::log::DebugText("data_worldmap: the selected world " + std::to_string(record.IndexWorldmap) +
                               " is not in the catalogue; world 0 is selected");
        record.IndexWorldmap = 0;
        store = true;
    }
    // The member is set before the store, since SaveData goes through Record, which would run Init
    // again while data is empty.
    data = std::move(record);
    if (store) SaveData();
}

void DataWorldmapManager::SaveData() {
    SavedRecord::Save(dataName, Record());
}

void DataWorldmapManager::ResetNoti() {
    Record().IsNoti = false;
    SaveData();
}

void DataWorldmapManager::UnlockWorldmap(int index) {
    DataWorldmap* world = Record().Data.Find(index);
    if (!world) {
        engine::log::DebugText("DataWorldmapManager.UnlockWorldmap: no world " + std::to_string(index));
        return;
    }
    world->IsUnlock = true;
    Record().IsNoti = true;
    if (auto analytics = FirebaseAnalyticsControl::Instance())
        analytics->LogEventWorldmapFeature(WorldmapFeatureAction::unlock_Worldmap, index);
}

void DataWorldmapManager::SelectWorldmap(int index) {
    Record().IndexWorldmap = index;
}

void DataWorldmapManager::SelectWorlmap(int index, int lastindex) {
    DataWorldmapAll& r = Record();
    r.IndexWorldmap = index;
    r.IndexLast = lastindex;
    SaveData();
}

int DataWorldmapManager::GetCurrentSkybox() {
    return Record().IndexWorldmap;
}

int DataWorldmapManager::GetNextSkyBox() {
    const DataWorldmapAll& r = Record();
    const long long n = static_cast<long long>(baseWorldmaps.size());
    // With one world there is no other to show (the rule below would name world 1).
    if (n <= 1) return 0;
    // Steps on from the world shown last and skips the selected one. With 4 worlds and world 1
    // selected, IndexLast 0 gives 2 and IndexLast 3 runs past the end and gives 0; with world 3
    // selected, IndexLast 2 also gives 0. Positions serve as ids here, so the catalogue ids must
    // run from 0 without gaps.
    const long long next = static_cast<long long>(r.IndexLast) + 1;
    if (next < n) {
        if (next != r.IndexWorldmap) return static_cast<int>(next);
        return next + 1 < n ? static_cast<int>(next + 1) : 0;
    }
    return r.IndexWorldmap == 0 ? 1 : 0;
}

int DataWorldmapManager::GetWorldOfferAdsCoin() {
    const float coins = PlayerCoins();
    // The first match in stored order wins, even if later worlds qualify too; -1 means no offer.
    for (const auto& [id, world] : Record().Data) {
        // Saved worlds the catalogue no longer has are passed over.
        const BaseWorldmap* entry = baseWorldDic.Find(id);
        if (world.IsUnlock || !entry || entry->currency != Currency::coin) continue;
        if (IsCoinOffer(entry->value, coins)) return id;
    }
    return -1;
}

DataWorldmapAll& DataWorldmapManager::Record() {
    if (!data) {
        engine::log::DebugText("DataWorldmapManager used before Init");
        Init();
    }
    return *data;
}

}  // namespace game
