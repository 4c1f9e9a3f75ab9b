/*
 * Keeps the reward track's progress in memory and writes it through SavedRecord. SaveData and
 * NextProcess both reach the record through Record, which runs Init on demand, so an early call
 * still works on the stored progress. Init replaces whatever is in memory, so calling it again
 * drops steps that were not saved.
 */
#include "game/core/DataProcessRewardMananger.h"

#include <cstdint>

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "game/core/SavedRecord.h"

namespace game {

void DataProcessRewardMananger::RegisterType() {
    engine::Registry::Enum<RewardType>(
        "RewardType",
        {{"coin", RewardType::coin}, {"ball", RewardType::ball}, {"world_map", RewardType::world_map}});
    engine::Registry::Register<DataProcessRewardMananger>("DataProcessRewardMananger")
        .Field("levelTarget", &DataProcessRewardMananger::levelTarget)
        .Field("rewards", &DataProcessRewardMananger::rewards)
        .Method("NextProcess", &DataProcessRewardMananger::NextProcess)
        .Method("SaveData", &DataProcessRewardMananger::SaveData);
}

DataProcessRewardMananger::DataProcessRewardMananger() : dataName("data_process_reward") {}

void DataProcessRewardMananger::Init() {
    DataProcessReward record;
    SavedRecord::LoadOrCreate(dataName, record);
    dataProcessReward = record;
}

void DataProcessRewardMananger::SaveData() {
    SavedRecord::Save(dataName, Record());
}

void DataProcessRewardMananger::NextProcess() {
    DataProcessReward& r = Record();
    // The sum is done unsigned because signed overflow is undefined; 2147483647 wraps to
    // -2147483648 instead.
    r.IndexProcess = static_cast<int>(static_cast<std::uint32_t>(r.IndexProcess) + 1u);
    r.CountLevel = 0;
}

DataProcessReward& DataProcessRewardMananger::Record() {
    if (!dataProcessReward) {
        engine::log::DebugText("DataProcessRewardMananger used before Init");
        Init();
    }
    return *dataProcessReward;
}

}  // namespace game
