/*
 * Builds one JSON object from the records the data managers currently hold and registers it with
 * the state dump. Each entry pairs a preference key with a small accessor, and Saved does the
 * shared work of finding the manager, fetching the record and encoding it. Nothing is written back
 * to a manager or to storage here.
 */
#include "game/core/RecordsSection.h"

#include <string>

#include "engine/app/StateDump.h"
#include "engine/storage/RecordCodec.h"
#include "game/core/DataBallManager.h"
#include "game/core/DataCurrencyManager.h"
#include "game/core/DataGameManager.h"
#include "game/core/DataPackOfferAdsManager.h"
#include "game/core/DataProcessRewardMananger.h"
#include "game/core/DataRandomLevelManager.h"
#include "game/core/DataSpinManager.h"
#include "game/core/DataUserManager.h"
#include "game/core/DataWorldmapManager.h"
#include "game/core/FreeCoinDataManager.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// The record as SaveData would store it, read back as JSON; null when there is none.
template <class M, class Get>
Json Saved(Get get) {
    // The manager is looked up on each call, so no pointer to a manager or record outlives the
    // call. A missing manager and a missing record both become JSON null, which keeps the key in
    // the document.
    auto manager = M::Instance();
    if (!manager) return nullptr;
    const auto* record = get(*manager);
    if (!record) return nullptr;
    // Going through the codec's text makes the dump follow the saved form, so a change to a
    // record's encoding shows up here without a second field list to maintain.
    return Json::parse(engine::RecordCodec::Write(*record));
}

}  // namespace

Json RecordsSection() {
    // An ordered_json object keeps insertion order, so the assignments below also fix the order of
    // the keys in the dump.
    Json s;
    s["data_game"] = Saved<DataGameManager>([](DataGameManager& m) { return m.DataGameplay(); });
    s["data_random_level"] =
        Saved<DataRandomLevelManager>([](DataRandomLevelManager& m) { return m.Data(); });
    s["data_ball"] = Saved<DataBallManager>([](DataBallManager& m) { return m.Data(); });
    s["data_worldmap"] = Saved<DataWorldmapManager>([](DataWorldmapManager& m) { return m.Data(); });
    s["data_user"] = Saved<DataUserManager>([](DataUserManager& m) { return m.GetDataUser(); });
    s["data_currency"] =
        Saved<DataCurrencyManager>([](DataCurrencyManager& m) { return m.GetDataCurrency(); });
    // The pack offer and the coin offer are two separate records of one manager, so both entries
    // are null when that manager is absent.
    s["data_offer_ads"] =
        Saved<DataPackOfferAdsManager>([](DataPackOfferAdsManager& m) { return m.GetDataPackOffer(); });
    s["data_offer_coin"] =
        Saved<DataPackOfferAdsManager>([](DataPackOfferAdsManager& m) { return m.GetDataOfferCoin(); });
    s["data_spin"] = Saved<DataSpinManager>([](DataSpinManager& m) { return m.GetDataSpin(); });
    s["data_process_reward"] = Saved<DataProcessRewardMananger>(
        [](DataProcessRewardMananger& m) { return m.GetDataProcessReward(); });
    s["data_freecoin"] =
        Saved<FreeCoinDataManager>([](FreeCoinDataManager& m) { return m.GetDataFreeCoin(); });
    return s;
}

void AddRecordsSection() {
    // A function is registered rather than a finished document, so the records are read when it is
    // called and not at registration.
    engine::app::StateDump::AddSection("records", [] { return RecordsSection(); });
}

}  // namespace game
