#pragma once
// DataCurrencyManager: owns the currency record ("data_currency"). The in-play skip button spends
// tickets once the free skips are used up; the lucky wheel awards them.
#include <optional>
#include <string>

#include "game/core/DataCurrency.h"
#include "game/core/SingletonAbstract.h"

namespace game {

class DataCurrencyManager : public SingletonAbstract<DataCurrencyManager> {
  public:
    static void RegisterType();
    DataCurrencyManager();

    void LateAwake() override {}
    void LateStart() override {}

    // The record; null before Init.
    DataCurrency* GetDataCurrency() { return dataCurrency ? &*dataCurrency : nullptr; }
    void SetDataCurrency(const DataCurrency& value) { dataCurrency = value; }

    void Init();
    void SaveData();
    // Adds tickets (no bound); the caller stores the record.
    void AddTicketSkip(int v);

  private:
    DataCurrency& Record();

    std::string dataNAme;
    std::optional<DataCurrency> dataCurrency;
};

}  // namespace game
