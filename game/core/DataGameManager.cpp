#include "game/core/DataGameManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/storage/RecordCodec.h"
#include "game/core/DataRandomLevelManager.h"
#include "game/core/SavedRecord.h"

namespace game {

namespace {

using Bags = DataRandomLevelManager;

constexpr int kNoBound = std::numeric_limits<int>::max();

// Unbounded counters wrap like 32-bit integers instead of overflowing.
int Wrapped(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// a + b kept to low..high, without overflowing on the way.
int Clamped(int a, int b, int low, int high) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, low, high));
}

bool InRange(int v, int count) {
    return v >= 0 && v < count;
}

// A slot is sound when it is empty, three pieces of the right kinds, or one bonus map.
bool Sound(const StructMapRnd& slot) {
    if (slot.IdMapsRnd.empty()) return slot.IdMapBonus >= -1 && slot.IdMapBonus < Bags::countBonusMaps;
    return slot.IdMapBonus == -1 && slot.IdMapsRnd.size() == 3 &&
           InRange(slot.IdMapsRnd[0], Bags::countStartMaps) &&
           InRange(slot.IdMapsRnd[1], Bags::countMiddleMaps) &&
           InRange(slot.IdMapsRnd[2], Bags::countEndMaps);
}

void MendCount(int& value, int low, int high, const char* member) {
    const int mended = std::clamp(value, low, high);
    if (mended == value) return;
    engine::log::DebugText(std::string("Repaired data_game.") + member + ": " + std::to_string(value) +
                           " -> " + std::to_string(mended));
    value = mended;
}

void MendSlot(StructMapRnd& slot, const char* member) {
    if (Sound(slot)) return;
    if (engine::log::DebugEnabled())
        engine::log::DebugText(std::string("Repaired data_game.") + member + ": " +
                               engine::RecordCodec::Write(slot) + " -> drawn again");
    slot = StructMapRnd();
}

// The bags, or none (logged) when the scene has no random-level manager.
engine::Ref<DataRandomLevelManager> BagsOrNone() {
    auto bags = DataRandomLevelManager::Instance();
    if (!bags) engine::log::DebugText("No DataRandomLevelManager: random levels are not drawn");
    return bags;
}

}  // namespace

void DataGameManager::RegisterType() {
    engine::Registry::Register<DataGameManager>("DataGameManager")
        .Field("isTest", &DataGameManager::isTest)
        .Field("level", &DataGameManager::level)
        .Method("SetTest", static_cast<void (DataGameManager::*)()>(&DataGameManager::SetTest));
}

DataGameManager::DataGameManager() : dataName("data_game") {}

void DataGameManager::Init() {
    DataGame record;
    // A window slot stored as null does not read, so such a record starts again as well.
    const SavedRecord::Outcome outcome = SavedRecord::Load(dataName, record, true);
    if (outcome == SavedRecord::Outcome::Read) Repair(record);
    dataGameplay = std::move(record);
    CreateNewDataRnd();
    SaveData();
}

void DataGameManager::SaveData() {
    SavedRecord::Save(dataName, Record());
}

void DataGameManager::CreateNewDataRnd() {
    DataGame& r = Record();
    for (StructMapRnd* slot : {&r.PreviousLevelRnd, &r.CurrentLevelRnd, &r.NextLevelRnd}) {
        if (!slot->IsEmpty()) continue;
        auto bags = BagsOrNone();
        if (!bags) return;
        *slot = StructMapRnd(bags->GetMapRnd());
    }
}

int DataGameManager::CurrentLevel() {
    return isTest ? level : Record().LevelCurrent;
}

void DataGameManager::NextLevel(int v) {
    DataGame& r = Record();
    const int previous = r.LevelCurrent;
    r.LevelUnlock = Wrapped(previous, 1);
    r.LevelCurrent = r.LevelUnlock;
    if (std::int64_t{previous} + 2 < v) return;  // the level after the new current one is still designed
    r.PreviousLevelRnd = std::move(r.CurrentLevelRnd);
    r.CurrentLevelRnd = std::move(r.NextLevelRnd);
    r.NextLevelRnd = StructMapRnd();
    auto bags = BagsOrNone();
    if (!bags) return;
    // The new next level has index LevelCurrent + 1, so its number counted from 1 is LevelCurrent + 2.
    if ((std::int64_t{r.LevelCurrent} + 2) % 4 == 0)
        r.NextLevelRnd = StructMapRnd(bags->GetBonusMap());
    else
        r.NextLevelRnd = StructMapRnd(bags->GetMapRnd());
}

int DataGameManager::GetCoin() {
    return Record().Coin;
}

int DataGameManager::GetKey() {
    return Record().CountKey;
}

int DataGameManager::GetBall() {
    return Record().CountBall;
}

int DataGameManager::AddBall(int value) {
    DataGame& r = Record();
    r.CountBall = Clamped(r.CountBall, value, 0, 5);
    return r.CountBall;
}

int DataGameManager::AddTicket(int value) {
    DataGame& r = Record();
    r.CountTicket = Wrapped(r.CountTicket, value);
    return r.CountTicket;
}

void DataGameManager::SetFullBall() {
    Record().CountBall = 5;
}

void DataGameManager::AddKey(int value) {
    DataGame& r = Record();
    r.CountKey = Clamped(r.CountKey, value, 0, 3);
}

void DataGameManager::AddCoin(int value) {
    DataGame& r = Record();
    r.Coin = Wrapped(r.Coin, value);
}

int DataGameManager::GetCountFreeSkip() {
    return Record().CountSkip;
}

void DataGameManager::AddSkipTime() {
    DataGame& r = Record();
    r.CountSkip = Wrapped(r.CountSkip, 1);
}

void DataGameManager::SetTest(int _level) {
    engine::log::DebugText(std::to_string(_level));
    DataGame record;
    SavedRecord::Load(dataName, record, true);  // empty, null or unreadable: a new record
    record.LevelUnlock = _level;
    record.LevelCurrent = _level;
    dataGameplay = std::move(record);
    SaveData();
}

void DataGameManager::SetTest() {
    SetTest(level);
}

DataGame& DataGameManager::Record() {
    if (!dataGameplay) {
        // Used before Init: load (or create) the stored record now rather than act on nothing.
        engine::log::DebugText("DataGameManager used before Init");
        Init();
    }
    return *dataGameplay;
}

void DataGameManager::Repair(DataGame& record) {
    MendCount(record.LevelCurrent, 0, kNoBound, "LevelCurrent");
    MendCount(record.CountBall, 0, 5, "CountBall");
    MendCount(record.CountKey, 0, 3, "CountKey");
    MendCount(record.CountSkip, 0, kNoBound, "CountSkip");
    MendSlot(record.PreviousLevelRnd, "PreviousLevelRnd");
    MendSlot(record.CurrentLevelRnd, "CurrentLevelRnd");
    MendSlot(record.NextLevelRnd, "NextLevelRnd");
}

}  // namespace game
