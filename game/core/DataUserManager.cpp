/*
 * Loads or creates the user record and works out the user's age in days from its first-open stamp.
 * Record loads on demand, so the day count can be asked for before Init.
 */
#include "game/core/DataUserManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Registry.h"
#include "engine/device/CivilTime.h"
#include "engine/device/LocalClock.h"
#include "engine/log/Log.h"
#include "game/core/SavedRecord.h"

namespace game {

void DataUserManager::RegisterType() {
    engine::Registry::Register<DataUserManager>("DataUserManager")
        .Method("SaveData", &DataUserManager::SaveData);
}

DataUserManager::DataUserManager() : dataName("data_user") {}

void DataUserManager::Init() {
    DataUser record;
    SavedRecord::LoadOrCreate(dataName, record);
    dataUser = record;
}

void DataUserManager::SaveData() {
    SavedRecord::Save(dataName, Record());
}

int DataUserManager::GetDayActiveFirstOpen() {
    const std::int64_t days =
        engine::device::DaysBetween(Record().First_open, engine::device::LocalClock::Today());
    // Clamped before narrowing, so that a far-off First_open gives the nearest int limit and not a
    // wrapped number. A clock set to before the first day gives a negative count.
    return static_cast<int>(
        std::clamp<std::int64_t>(days, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

DataUser& DataUserManager::Record() {
    if (!dataUser) {
        engine::log::DebugText("DataUserManager used before Init");
        Init();
    }
    return *dataUser;
}

}  // namespace game
