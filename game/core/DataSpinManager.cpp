/*
 * Keeps the wheel's spin counts and its remote settings. Init loads the counts, starts the daily
 * one again if the stored day has passed, and then reads the settings. SpinCall raises both counts
 * and stores them, but does not compare them with the free-spin setting, so that limit is up to
 * the caller.
 */
#include "game/core/DataSpinManager.h"

#include <cstdint>

#include "engine/core/Registry.h"
#include "engine/device/LocalClock.h"
#include "engine/log/Log.h"
#include "engine/storage/RecordCodec.h"
#include "game/core/RemoteConfigController.h"
#include "game/core/SavedRecord.h"

namespace game {

namespace {

// Adds as unsigned so that overflow wraps instead of being undefined.
int Wrapped(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

void DataSpinManager::RegisterType() {
    engine::Registry::Register<DataSpinManager>("DataSpinManager")
        .Method("SpinCall", &DataSpinManager::SpinCall);
}

DataSpinManager::DataSpinManager() : dataName("data_spin") {}

void DataSpinManager::Init() {
    DataSpin record;
    if (SavedRecord::LoadOrCreate(dataName, record)) {
        const std::int64_t today = engine::device::LocalClock::Today();
        // Only a later day resets the count. With the clock set back, the count and its day stay
        // as they are.
        if (today > record.LastDaySpin) {
            record.LastDaySpin = today;
            record.CountSpinDaily = 0;
            // Saves the local record directly, because SaveData would find dataSpin still empty on
            // the first run and enter Init again.
            SavedRecord::Save(dataName, record);
        }
    }
    dataSpin = record;
    SetDataRemoteconfig();
}

void DataSpinManager::SaveData() {
    SavedRecord::Save(dataName, Record());
}

void DataSpinManager::SetDataRemoteconfig() {
    auto remote = RemoteConfigController::instance();
    const std::string text = remote ? remote->Spin_config() : std::string();
    DataSpinRemoteConfig settings;
    // A failed read leaves the defaults as they were; so do null and the empty text.
    if (!text.empty()) engine::RecordCodec::Read(text, settings);
    spinRemoteConfig = settings;
}

void DataSpinManager::SpinCall() {
    DataSpin& r = Record();
    r.CountSpinDaily = Wrapped(r.CountSpinDaily, 1);
    r.CountSpinTotal = Wrapped(r.CountSpinTotal, 1);
    SaveData();
}

DataSpin& DataSpinManager::Record() {
    if (!dataSpin) {
        engine::log::DebugText("DataSpinManager used before Init");
        Init();
    }
    return *dataSpin;
}

}  // namespace game
