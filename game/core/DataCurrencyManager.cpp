/*
 * Keeps the ticket record in memory and stores a changed count when SaveData is called. SaveData
 * and AddTicketSkip both go through Record(), which loads the record on first use if Init has not
 * run.
 */
#include "game/core/DataCurrencyManager.h"

#include <cstdint>

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "game/core/SavedRecord.h"

namespace game {

void DataCurrencyManager::RegisterType() {
    engine::Registry::Register<DataCurrencyManager>("DataCurrencyManager")
        .Method("SaveData", &DataCurrencyManager::SaveData)
        .Method("AddTicketSkip", &DataCurrencyManager::AddTicketSkip);
}

DataCurrencyManager::DataCurrencyManager() : dataNAme("data_currency") {}

void DataCurrencyManager::Init() {
    DataCurrency record;
    SavedRecord::LoadOrCreate(dataNAme, record);
    dataCurrency = record;
}

void DataCurrencyManager::SaveData() {
    SavedRecord::Save(dataNAme, Record());
}

void DataCurrencyManager::AddTicketSkip(int v) {
    // Wraps like a 32-bit counter rather than overflowing.
    int& tickets = Record().SkipTicket;
    // From 2147483647 tickets, adding 1 gives -2147483648; a negative v takes tickets away.
    tickets = static_cast<int>(static_cast<std::uint32_t>(tickets) + static_cast<std::uint32_t>(v));
}

DataCurrency& DataCurrencyManager::Record() {
    if (!dataCurrency) {
        engine::log::DebugText("DataCurrencyManager used before Init");
        // Init has filled the optional by now, so the dereference is valid.
        Init();
    }
    return *dataCurrency;
}

}  // namespace game
