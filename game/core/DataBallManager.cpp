/*
 * Joins the ball catalogue to the player's saved record and hands out the balls' parts from pools.
 * Init comes first: it loads or creates the record, fits it to the catalogue, saves it, rebuilds
 * the id lookup, empties the pools and starts loading the menu models. Other methods reach the
 * record through Record, which runs Init if that has not happened. Selecting, unlocking and
 * counting ads change the record in memory only, so SaveData must follow for them to last.
 */
#include "game/core/DataBallManager.h"

#include <string>
#include <utility>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Registry.h"
#include "engine/device/LocalClock.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/time/Wait.h"
#include "game/core/CoinOffer.h"
#include "game/core/SavedRecord.h"
#include "game/services/FirebaseAnalyticsControl.h"

namespace game {

namespace {

// Shared by UnlockBall and CountAd, the two ways a ball becomes owned during play; without an
// analytics service nothing is sent.
void ReportUnlock(int id) {
    if (auto analytics = FirebaseAnalyticsControl::Instance())
        analytics->LogEventBallFeature(BallFeatureAction::unlock_ball, id);
}

}  // namespace

void DataBallManager::RegisterType() {
    RegisterCurrency();
    engine::Registry::Enum<TypeBall>("TypeBall", {{"classic", TypeBall::classic},
                                                  {"adorable", TypeBall::adorable},
                                                  {"legendary", TypeBall::legendary}});
    engine::Registry::Register<DataBallManager>("DataBallManager")
        .Field("baseBalls", &DataBallManager::baseBalls)
        .Field("ballIndex", &DataBallManager::ballIndex)
        .Method("ResetNoti", &DataBallManager::ResetNoti)
        .Routine("LoadBallUIStart", &DataBallManager::LoadBallUIStart);
}

// PathOf puts the entry's namePath in place of {0}: a namePath of "Moon" would make the first
// format "Ball/Moon/Ball".
DataBallManager::DataBallManager()
    : dataName("data_ball"),
      nameBallObj("Ball/{0}/Ball"),
      nameBallUI("Ball/{0}/Ball-UI"),
      nameBallBody("Ball/{0}/Body_5"),
      nameBallCore("Ball/{0}/Core_5"),
      nameBallTire("Ball/{0}/Tire_5") {}

void DataBallManager::Init() {
    DataBallAll record;
    // Any outcome but Read starts a fresh record in which ball 0 alone is owned and selected.
    if (SavedRecord::Load(dataName, record, false) != SavedRecord::Outcome::Read) {
        for (const BaseBall& b : baseBalls) record.Data.TryAdd(b.id, DataBall(b.id, b.id == 0));
        record.IndexBall = 0;
    } else {
        const std::int64_t today = engine::device::LocalClock::Today();
        // Only a later day counts: with the clock set back, the stamp stays and the dot is not
        // raised again until the stored day has passed.
        if (today > record.LastDate) {
            record.LastDate = today;
            record.IsNoti = true;
        }
        // Rebuilt in catalogue order: balls the catalogue dropped go, new ones come in locked,
        // ball 0 is always owned, and the ads counted toward a ball start again at every start-up.
        Dictionary<int, DataBall> rebuilt;
        for (const BaseBall& b : baseBalls) {
            const DataBall* saved = record.Data.Find(b.id);
            rebuilt.TryAdd(b.id, DataBall(b.id, b.id == 0 || (saved && saved->IsUnlock)));
        }
        record.Data = std::move(rebuilt);
        if (!record.Data.ContainsKey(record.IndexBall)) {
            // A selected ball the catalogue lacks would leave the visuals with no parts to pool.
            engine::log::DebugText("data_ball: the selected ball " + std::to_string(record.IndexBall) +
                                   " is not in the catalogue; ball 0 is selected");
            record.IndexBall = 0;
        }
    }
    // Must come before SaveData, which goes through Record; with data still unset, Record would
    // call Init again.
    data = std::move(record);
    SaveData();

    baseBallDic.clear();
    for (const BaseBall& b : baseBalls) baseBallDic.TryAdd(b.id, b);
    for (Pool* pool : {&poolBody, &poolTire, &poolCore, &poolBallOject, &poolBallUI}) pool->clear();
    StartCoroutine(LoadBallUIStart());
}

void DataBallManager::SaveData() {
    SavedRecord::Save(dataName, Record());
}

void DataBallManager::ResetNoti() {
    Record().IsNoti = false;
    SaveData();
}

// The pointer leads into the lookup that Init clears and refills, so it must not be kept across an
// Init. None for an unknown id.
const BaseBall* DataBallManager::GetBaseBall(int id) const {
    return baseBallDic.Find(id);
}

DataBall* DataBallManager::GetDataBall(int id) {
    return Record().Data.Find(id);
}

// The id is not checked here; one that the catalogue lacks is replaced by ball 0 when Init next
// reads the record.
void DataBallManager::SetSelectBall(int id) {
    Record().IndexBall = id;
}

void DataBallManager::UnlockBall(int id) {
    DataBall* ball = Entry(id, "UnlockBall");
    if (!ball) return;
    ball->IsUnlock = true;
    // Raises the shop's red dot, which an unlock through counted ads does not do.
    Record().IsNoti = true;
    ReportUnlock(id);
}

void DataBallManager::ShowAdsBall(int id) {
    const BaseBall* entry = GetBaseBall(id);
    if (!entry) {
        engine::log::DebugText("DataBallManager.ShowAdsBall: no ball " + std::to_string(id));
        return;
    }
    CountAd(id, entry->value, "ShowAdsBall");
}

// Uses a fixed threshold of 10 instead of the catalogue price, but the same counter as
// ShowAdsBall, so ads watched in either place add up.
void DataBallManager::ShowAdsBallInEventBonus(int id) {
    CountAd(id, 10.0f, "ShowAdsBallInEventBonus");
}

// Picks the first locked ball in catalogue order whatever its currency, or -1 once every ball is
// owned.
int DataBallManager::GetBallRW() {
    for (const BaseBall& b : baseBalls) {
        const DataBall* ball = Record().Data.Find(b.id);
        if (ball && !ball->IsUnlock) return b.id;
    }
    return -1;
}

// Returns the first match in record order, not the closest price. With 950 coins, a locked ball at
// 1000 qualifies (0.05 short), while one at 900 is affordable and one at 1100 is about 0.14 short.
int DataBallManager::GetBallOfferCoinAds() {
    const float coins = PlayerCoins();
    for (const auto& [id, ball] : Record().Data) {
        const BaseBall* entry = GetBaseBall(id);
        if (ball.IsUnlock || !entry || entry->currency != Currency::coin) continue;
        if (IsCoinOffer(entry->value, coins)) return id;
    }
    return -1;
}

int DataBallManager::GetBallOfferIapAds() {
    for (const auto& [id, ball] : Record().Data) {
        const BaseBall* entry = GetBaseBall(id);
        if (!ball.IsUnlock && entry && entry->currency == Currency::iap) return id;
    }
    return -1;
}

// Each part is taken on its own, so a missing template leaves that part empty while the others are
// still returned.
BallObject DataBallManager::PoolBall(int id) {
    id = SelectedOr(id);
    auto body = Take(poolBody, nameBallBody, id);
    auto core = Take(poolCore, nameBallCore, id);
    auto tire = Take(poolTire, nameBallTire, id);
    return BallObject(body, core, tire, id);
}

BallObject DataBallManager::PoolBallRandom() {
    if (baseBalls.empty()) return BallObject();
    const int pick = engine::math::Random::Range(0, static_cast<int>(baseBalls.size()));
    // The pick is a position in the list and is turned into an id, since the two need not match.
    // Locked balls can be picked too.
    ballIndex = baseBalls[static_cast<size_t>(pick)].id;
    auto body = Take(poolBody, nameBallBody, ballIndex);
    auto core = Take(poolCore, nameBallCore, ballIndex);
    auto tire = Take(poolTire, nameBallTire, ballIndex);
    return BallObject(body, core, tire, ballIndex);
}

engine::Ref<engine::GameObject> DataBallManager::PoolBallObject(int id) {
    return Take(poolBallOject, nameBallObj, SelectedOr(id));
}

engine::Ref<engine::GameObject> DataBallManager::PoolBallUI(engine::Transform* trsPar, int id) {
    return Take(poolBallUI, nameBallUI, SelectedOr(id), trsPar);
}

engine::Routine DataBallManager::LoadBallUIStart() {
    // The ids are copied first: the catalogue may be rebuilt by a later Init while this waits.
    std::vector<int> ids;
    for (const auto& [id, entry] : baseBallDic) ids.push_back(id);
    for (int id : ids) {
        // A pooled object means this ball's menu template has already been loaded.
        if (poolBallUI.count(id)) continue;
        const std::string path = PathOf(nameBallUI, id);
        if (path.empty()) continue;
        auto request = engine::Resources::LoadAsync(path);
        // Models load one after another, each awaited before the next request. A failure is logged
        // and the loop goes on; nothing enters the pool here, as Take creates objects on demand.
        co_await engine::AsyncHandle(request);
        if (!request->error().empty())
            engine::log::DebugText("Ball menu model " + path + ": " + request->error());
    }
}

DataBallAll& DataBallManager::Record() {
    if (!data) {
        engine::log::DebugText("DataBallManager used before Init");
        Init();
    }
    return *data;
}

DataBall* DataBallManager::Entry(int id, const char* op) {
    DataBall* ball = Record().Data.Find(id);
    if (!ball)
        engine::log::DebugText(std::string("DataBallManager.") + op + ": no ball " + std::to_string(id));
    return ball;
}

// With a price of 3, the first two calls only count; the third brings Value to 3, unlocks the ball
// and reports it.
void DataBallManager::CountAd(int id, float price, const char* op) {
    DataBall* ball = Entry(id, op);
    if (!ball) return;
    ball->Value += 1.0f;
    if (ball->Value < price) return;
    ball->IsUnlock = true;
    ReportUnlock(id);
}

// An id of -1 stands for the selected ball.
int DataBallManager::SelectedOr(int id) {
    return id == -1 ? Record().IndexBall : id;
}

// An inactive object counts as free, so a user gives a part back by deactivating it. When none is
// free a new one is created and added, and the pool grows to the largest number in use at once.
// Returns none for an unknown id or a missing template.
engine::Ref<engine::GameObject> DataBallManager::Take(Pool& pool, const std::string& format, int id,
                                                      engine::Transform* parent) {
    if (auto it = pool.find(id); it != pool.end()) {
        for (const auto& object : it->second) {
            // A destroyed part tests absent: it is passed over, never handed out again.
            if (!object || object->activeSelf()) continue;
            object->SetActive(true);
            // With no parent given, a reused object stays under the one it already has.
            if (parent) object->transform().SetParent(parent, true);
            return object;
        }
    }
    const std::string path = PathOf(format, id);
    if (path.empty()) {
        engine::log::DebugText("DataBallManager: no ball " + std::to_string(id) + " in the catalogue");
        return {};
    }
    engine::TemplateHandle t = engine::Resources::Load(path);
    if (!t) {
        engine::log::DebugText("DataBallManager: no template " + path);
        return {};
    }
    auto object = engine::Instantiate(t, parent);
    pool[id].push_back(object);
    return object;
}

std::string DataBallManager::PathOf(const std::string& format, int id) const {
    const BaseBall* entry = GetBaseBall(id);
    if (!entry) return {};
    std::string path = format;
    // The search resumes after the inserted text, so a namePath that itself contains {0} is not
    // expanded again and the loop ends.
    for (size_t at = path.find("{0}"); at != std::string::npos;
         at = path.find("{0}", at + entry->namePath.size()))
        path.replace(at, 3, entry->namePath);
    return path;
}

}  // namespace game
