/*
 * Keeps the position on the coin ladder in a saved record and looks up the coins for it. Access
 * goes through Record(), which runs Init by itself if nobody has yet. GetCoinEndAction moves the
 * index and saves, so the current coins must be read before it is called.
 */
#include "game/core/FreeCoinDataManager.h"

#include <cstdint>

#include "engine/core/Registry.h"
#include "engine/device/LocalClock.h"
#include "engine/log/Log.h"
#include "game/core/SavedRecord.h"

namespace game {

void FreeCoinDataManager::RegisterType() {
    engine::Registry::Register<FreeCoinDataManager>("FreeCoinDataManager")
        .Field("value", &FreeCoinDataManager::value)
        .Method("GetCoinEndAction", &FreeCoinDataManager::GetCoinEndAction);
}

FreeCoinDataManager::FreeCoinDataManager() : dataName("data_freecoin") {}

void FreeCoinDataManager::Init() {
    DataFreeCoin record;
    if (SavedRecord::LoadOrCreate(dataName, record)) {
        const std::int64_t today = engine::device::LocalClock::Today();
        // Only a later day counts, so a clock set back leaves the stored date alone and causes no
        // save.
        if (today > record.LastDate) {
            record.LastDate = today;
            SavedRecord::Save(dataName, record);
        }
    }
    dataFreeCoin = record;
}

void FreeCoinDataManager::SaveData() {
    SavedRecord::Save(dataName, Record());
}

int FreeCoinDataManager::GetCoin(int index) {
    if (index < 0 || static_cast<size_t>(index) >= value.size()) {
        engine::log::DebugText("FreeCoinDataManager: no ladder step " + std::to_string(index));
        return 0;
    }
    return value[static_cast<size_t>(index)];
}

int FreeCoinDataManager::GetCurrentIndex() {
    return Record().Index;
}

int FreeCoinDataManager::GetCurrentCoin() {
    return GetCoin(Record().Index);
}

void FreeCoinDataManager::GetCoinEndAction() {
    DataFreeCoin& r = Record();
    // The index runs 0, 1, 2 and back to 0, and the wrap adds one round to Count. Testing with >=
    // also brings a larger stored index back to 0.
    if (r.Index >= 2) {
        // Added as unsigned, because overflowing a signed int is undefined.
        r.Count = static_cast<int>(static_cast<std::uint32_t>(r.Count) + 1u);
        r.Index = 0;
    } else {
        r.Index += 1;
    }
    SaveData();
}

DataFreeCoin& FreeCoinDataManager::Record() {
    if (!dataFreeCoin) {
        engine::log::DebugText("FreeCoinDataManager used before Init");
        Init();
    }
    return *dataFreeCoin;
}

}  // namespace game
