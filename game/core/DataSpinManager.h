#pragma once
// DataSpinManager: owns the lucky wheel's record ("data_spin"), whose daily count starts again on
// the first start-up of a new day, and the wheel's remote settings.
#include <optional>
#include <string>

#include "game/core/DataSpin.h"
#include "game/core/DataSpinRemoteConfig.h"
#include "game/core/SingletonAbstract.h"

namespace game {

class DataSpinManager : public SingletonAbstract<DataSpinManager> {
  public:
    static void RegisterType();
    DataSpinManager();

    void LateAwake() override {}
    void LateStart() override {}

    // The record; null before Init.
    DataSpin* GetDataSpin() { return dataSpin ? &*dataSpin : nullptr; }
    void SetDataSpin(const DataSpin& value) { dataSpin = value; }
    const DataSpinRemoteConfig& SpinRemoteConfig() const { return spinRemoteConfig; }

    // Loads the record (or creates it); on a new day the daily count goes back to 0 and the
    // record is stored. Then reads the wheel's settings. Day changes are tested only here: a run
    // that goes on past midnight keeps the day's count.
    void Init();
    void SaveData();
    // Reads the wheel's settings from the remote configuration's "spin_config"; an empty or
    // unreadable text gives the defaults.
    void SetDataRemoteconfig();
    // Counts one spin (free, paid with tickets or with an ad) and stores the record.
    void SpinCall();

  private:
    DataSpin& Record();

    std::string dataName;
    std::optional<DataSpin> dataSpin;
    DataSpinRemoteConfig spinRemoteConfig;
};

}  // namespace game
