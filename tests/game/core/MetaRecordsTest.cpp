// The small meta records: currency, user, spin (with the wheel's remote settings), reward track
// and free coins.
#include <gtest/gtest.h>

#include <string>

#include "MetaFixture.h"
#include "game/core/DataCurrencyManager.h"
#include "game/core/DataProcessRewardMananger.h"
#include "game/core/DataSpinManager.h"
#include "game/core/DataUserManager.h"
#include "game/core/FreeCoinDataManager.h"
#include "game/core/RemoteConfigController.h"

namespace {

using engine::device::ToTicks;

// Each test calls StartUp itself, so it can first plant stored text, a remote setting or a clock
// time for the managers to meet in their Init. The records are then checked twice over: through
// the live managers, and as the exact text left in the store.
class MetaRecordsTest : public MetaTest {
  protected:
    // Every manager initialised in the data root's order.
    void StartUp() {
        // All five managers exist before the first Init runs; keep the making and the initialising
        // apart when adding another one.
        user_ = Make<game::DataUserManager>("DataUserManager");
        freeCoin_ = Make<game::FreeCoinDataManager>("FreeCoinDataManager");
        spin_ = Make<game::DataSpinManager>("DataSpinManager");
        track_ = Make<game::DataProcessRewardMananger>("DataProcessRewardMananger");
        currency_ = Make<game::DataCurrencyManager>("DataCurrencyManager");
        user_->Init();
        freeCoin_->Init();
        spin_->Init();
        track_->Init();
        currency_->Init();
    }
    // The clock is set before the managers are made again, because the day checks run during
    // StartUp. The members are replaced here, so a reference into a record taken earlier must not
    // be used afterwards.
    void RestartOn(Ticks local) {
        SetLocal(local);
        Restart();
        StartUp();
    }

    // Null until StartUp has run, and pointing to new objects after each further StartUp.
    engine::Ref<game::DataUserManager> user_;
    engine::Ref<game::FreeCoinDataManager> freeCoin_;
    engine::Ref<game::DataSpinManager> spin_;
    engine::Ref<game::DataProcessRewardMananger> track_;
    engine::Ref<game::DataCurrencyManager> currency_;
};

struct Fresh {
    const char* key;
    std::string text;
};

// The texts are compared character for character, so the order of the fields and the absence of
// spaces count. The day goes into three of the five records: the user's, the spin's and the free
// coin's.
std::vector<Fresh> FreshRecords(engine::device::Ticks day) {
    const std::string d = std::to_string(day);
    return {
        {"data_currency", "{\"SkipTicket\":0}"},
        {"data_user", "{\"First_open\":" + d + ",\"Count_ss\":0,\"Day_active\":0,\"Count_show_try_mode\":0}"},
        {"data_spin", "{\"LastDaySpin\":" + d + ",\"CountSpinDaily\":0,\"CountSpinTotal\":0}"},
        {"data_process_reward", "{\"IndexProcess\":0,\"CountLevel\":0,\"IsCollected\":false}"},
        {"data_freecoin", "{\"Count\":0,\"Index\":0,\"LastDate\":" + d + "}"}};
}

TEST_F(MetaRecordsTest, FirstStartUpStoresEachRecordWithItsDefaults) {
    StartUp();
    for (const Fresh& f : FreshRecords(kStartDay)) EXPECT_EQ(Stored(f.key), f.text) << f.key;
}

TEST_F(MetaRecordsTest, UnreadableRecordsStartAgainFromTheirDefaultsAndAreKept) {
    // The last text goes to all five records and holds one wrongly typed field for each:
    // SkipTicket for currency, Count for free coins, First_open for the user, LastDaySpin for the
    // spin and IndexProcess for the track.
    for (const char* text : {"garbage", "null", "[]",
                             "{\"SkipTicket\":1.5,\"Count\":\"x\",\"First_open\":true,"
                             "\"LastDaySpin\":null,\"IndexProcess\":[]}"}) {
        SCOPED_TRACE(text);
        Restart();
        // Without this, the warning from an earlier text would still be in the log when the "null"
        // case expects none.
        log_.Clear();
        for (const Fresh& f : FreshRecords(kStartDay)) Store(f.key, text);
        StartUp();
        for (const Fresh& f : FreshRecords(kStartDay)) EXPECT_EQ(Stored(f.key), f.text) << f.key;
        // A null record is an absent one; anything else unreadable is kept aside with a warning.
        EXPECT_EQ(log_.ContainsSubstring("its text is kept in"), std::string_view(text) != "null");
    }
}

TEST_F(MetaRecordsTest, TheDailySpinCountStartsAgainOnlyAtTheFirstStartUpOfALaterDay) {
    StartUp();
    // Each call adds one to both the daily and the total count, and the store has the new values
    // without a separate save.
    for (int i = 0; i < 3; ++i) spin_->SpinCall();
    const std::string d = std::to_string(kStartDay);
    EXPECT_EQ(Stored("data_spin"), "{\"LastDaySpin\":" + d + ",\"CountSpinDaily\":3,\"CountSpinTotal\":3}");

    RestartOn(ToTicks(2024, 3, 10, 23, 59));
    EXPECT_EQ(spin_->GetDataSpin()->CountSpinDaily, 3) << "the same day";
    // The stored day is now later than the clock's. Only a later day resets the count, so a test
    // for a merely different day would fail here.
    RestartOn(ToTicks(2024, 3, 9, 12, 0));
    EXPECT_EQ(spin_->GetDataSpin()->CountSpinDaily, 3) << "a clock set back changes no day";

    // Two minutes after the 23:59 start is a new calendar day. The stored day becomes midnight of
    // the 11th, the daily count falls to 0 and the total stays at 3.
    RestartOn(ToTicks(2024, 3, 11, 0, 1));
    const std::string next = std::to_string(ToTicks(2024, 3, 11));
    EXPECT_EQ(Stored("data_spin"),
              "{\"LastDaySpin\":" + next + ",\"CountSpinDaily\":0,\"CountSpinTotal\":3}");
    // A run that goes on past midnight keeps the day's count.
    spin_->SpinCall();
    SetLocal(ToTicks(2024, 3, 12, 9, 0));
    spin_->SpinCall();
    // One spin on the 11th and one on the 12th give 2, since no start-up came between them to
    // compare the days.
    EXPECT_EQ(spin_->GetDataSpin()->CountSpinDaily, 2);
}

TEST_F(MetaRecordsTest, TheWheelSettingsComeFromTheRemoteTextOrTheDefaults) {
    struct Case {
        const char* text;
        int countFree;
        bool isDonut;
    };
    // Names match whatever their case, and a field left out keeps its default, as IsDonut does in
    // the first case. One field of the wrong type drops the whole text: the last case has a valid
    // IsDonut of false and still ends with true.
    for (const Case& c :
         {Case{"{\"CountFree\":5}", 5, true}, Case{"{\"countfree\":2,\"ISDONUT\":false}", 2, false},
          Case{"", 3, true}, Case{"{broken", 3, true}, Case{"null", 3, true},
          Case{"{\"CountFree\":\"many\",\"IsDonut\":false}", 3, true}}) {
        SCOPED_TRACE(c.text);
        Restart();
        auto remote = Make<game::RemoteConfigController>("RemoteConfigController");
        // The text is set through the field registry before StartUp, so it is in place whenever
        // the spin manager reads it.
        engine::Registry::Of<game::RemoteConfigController>()
            ->FindField("spin_config")
            ->Set<std::string>(*remote, c.text);
        StartUp();
        EXPECT_EQ(spin_->SpinRemoteConfig().CountFree, c.countFree);
        EXPECT_EQ(spin_->SpinRemoteConfig().IsDonut, c.isDonut);
    }
    Restart();
    StartUp();  // no controller at all
    EXPECT_EQ(spin_->SpinRemoteConfig().CountFree, 3);
    EXPECT_TRUE(spin_->SpinRemoteConfig().IsDonut);
}

TEST_F(MetaRecordsTest, TheFreeCoinLadderMovesOnRoundAfterRoundAndANewDayOnlyMovesItsDate) {
    StartUp();
    // Three different steps make both the current step and the return to the first one visible in
    // the coin value.
    engine::Registry::Of<game::FreeCoinDataManager>()->FindField("value")->Set(
        *freeCoin_, std::vector<int>{100, 200, 300});
    // This refers to the live record, so it follows each action below; it belongs to the manager
    // that RestartOn replaces.
    const game::DataFreeCoin& r = *freeCoin_->GetDataFreeCoin();
    EXPECT_EQ(freeCoin_->GetCurrentCoin(), 100);
    freeCoin_->GetCoinEndAction();
    EXPECT_EQ(r.Index, 1);
    freeCoin_->GetCoinEndAction();
    EXPECT_EQ(freeCoin_->GetCurrentCoin(), 300);
    // The third action steps past the last index, 2: Index returns to 0 and Count goes from 0 to
    // 1, so Count holds finished rounds and not coins taken.
    freeCoin_->GetCoinEndAction();
    EXPECT_EQ(r.Index, 0);
    EXPECT_EQ(r.Count, 1);
    freeCoin_->GetCoinEndAction();
    const std::string d = std::to_string(kStartDay);
    EXPECT_EQ(Stored("data_freecoin"), "{\"Count\":1,\"Index\":1,\"LastDate\":" + d + "}");
    EXPECT_EQ(freeCoin_->GetCoin(2), 300);
    // The ladder has indexes 0 to 2. A step outside it yields 0 coins and a log line.
    EXPECT_EQ(freeCoin_->GetCoin(3), 0);
    EXPECT_TRUE(log_.Contains("FreeCoinDataManager: no ladder step 3"));

    RestartOn(ToTicks(2024, 3, 12, 8, 0));
    EXPECT_EQ(Stored("data_freecoin"),
              "{\"Count\":1,\"Index\":1,\"LastDate\":" + std::to_string(ToTicks(2024, 3, 12)) + "}");
}

TEST_F(MetaRecordsTest, DaysSinceTheFirstOpenCountCalendarDays) {
    SetLocal(ToTicks(2024, 3, 10, 23, 50));
    StartUp();
    EXPECT_EQ(user_->GetDayActiveFirstOpen(), 0);
    // From 23:50 to 00:10 two dates later is 24 hours and 20 minutes. Dividing the elapsed time by
    // a day would give 1, so the dates themselves must be compared.
    SetLocal(ToTicks(2024, 3, 12, 0, 10));  // two calendar days, a little over one day of time
    EXPECT_EQ(user_->GetDayActiveFirstOpen(), 2);
}

TEST_F(MetaRecordsTest, TicketsAndTheRewardTrackChangeInPlaceAndAreStoredOnRequest) {
    StartUp();
    currency_->AddTicketSkip(2);
    currency_->AddTicketSkip(-1);
    // A count other than zero shows that NextProcess clears CountLevel as it moves IndexProcess
    // from 0 to 1.
    track_->GetDataProcessReward()->CountLevel = 4;
    track_->NextProcess();
    // The live count is already 2 - 1 = 1, but the store keeps the old text until SaveData;
    // whoever changes these two records has to save them.
    EXPECT_EQ(Stored("data_currency"), "{\"SkipTicket\":0}");
    currency_->SaveData();
    track_->SaveData();
    EXPECT_EQ(Stored("data_currency"), "{\"SkipTicket\":1}");
    EXPECT_EQ(Stored("data_process_reward"), "{\"IndexProcess\":1,\"CountLevel\":0,\"IsCollected\":false}");
}

}  // namespace
