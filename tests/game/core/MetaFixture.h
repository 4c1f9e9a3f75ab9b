#pragma once
// The game fixture with a settable local clock (UTC offset 0, starting on 10 March 2024 at 15:30),
// restarts of the app on the same store, and managers on their own objects.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/device/CivilTime.h"
#include "engine/device/FixedClockSource.h"
#include "engine/device/LocalClock.h"
#include "engine/storage/Preferences.h"
#include "game/core/BaseBall.h"
#include "game/core/DataGameManager.h"
#include "game/services/FirebaseAnalyticsControl.h"
#include "tests/game/GameFixture.h"

class MetaTest : public GameTest {
  protected:
    using Ticks = engine::device::Ticks;

    void SetUp() override {
        GameTest::SetUp();
        localClock_ = std::make_shared<engine::device::FixedClockSource>();
        localClock_->SetLocal(kStart);
        clockScope_.emplace(localClock_);
    }
    void TearDown() override {
        clockScope_.reset();
        GameTest::TearDown();
    }

    // A restart of the app: the same store, no objects.
    void Restart() { engine::Runtime::Get().Reset(); }

    template <class M>
    static engine::Ref<M> Make(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<M>();
    }
    // The progress record with `coins` and the level `level`, initialised.
    static engine::Ref<game::DataGameManager> Progress(int coins = 0, int level = 0) {
        auto progress = Make<game::DataGameManager>("DataGameManager");
        progress->Init();
        progress->DataGameplay()->Coin = coins;
        progress->DataGameplay()->LevelCurrent = level;
        return progress;
    }
    static engine::Ref<game::FirebaseAnalyticsControl> Analytics() {
        return Make<game::FirebaseAnalyticsControl>("Analytics");
    }

    static std::string Stored(const char* key) { return engine::Preferences::GetString(key); }
    static void Store(const char* key, const std::string& text) { engine::Preferences::SetString(key, text); }

    // Local time now, today's day stamp, and the clock moved on or set.
    static Ticks Now() { return engine::device::LocalClock::Now(); }
    static Ticks Today() { return engine::device::LocalClock::Today(); }
    void Advance(double hours) {
        localClock_->Advance(static_cast<Ticks>(hours * engine::device::kTicksPerHour));
    }
    void SetLocal(Ticks t) { localClock_->SetLocal(t); }

    // A catalogue ball in the packaged folder of ball 0, so that every entry has its templates.
    static game::BaseBall Ball(int id, game::Currency currency = game::Currency::coin, float value = 0,
                               const std::string& folder = "Classic") {
        game::BaseBall b;
        b.id = id;
        b.currency = currency;
        b.value = value;
        b.namePath = folder;
        return b;
    }

    static inline const Ticks kStart = engine::device::ToTicks(2024, 3, 10, 15, 30);
    static inline const Ticks kStartDay = engine::device::ToTicks(2024, 3, 10);

    std::shared_ptr<engine::device::FixedClockSource> localClock_;

  private:
    std::optional<engine::device::LocalClock::Scope> clockScope_;
};
