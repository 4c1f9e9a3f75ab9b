/*
 * Checks the player's progress record, stored under data_game: how it is created, loaded, mended,
 * changed and written back, and how its window of previous, current and next random levels is
 * filled and moved. Most tests put a text under the key, call StartUp, then compare the live
 * record, the log and the text stored afterwards. The window is drawn from the bags of a second
 * manager, so a test that builds the managers by hand has to make the bags first if it wants
 * levels drawn. Draws are random, so the tests check ranges and the numbers left in the bags
 * instead of exact pieces.
 */
#include "game/core/DataGameManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "RecordsFixture.h"
#include "engine/storage/RecordCodec.h"

namespace {

using game::DataGame;
using game::DataGameManager;
using game::StructMapRnd;

// A slot not drawn yet: no pieces and a bonus map of -1. Both parts matter, since an empty list
// with a bonus map of 0 or more is a valid bonus slot.
const std::string kEmptySlot = "{\"IdMapsRnd\":[],\"IdMapBonus\":-1}";
const std::string kDefaults =
    "{\"LevelUnlock\":0,\"LevelCurrent\":0,\"CountBall\":0,\"CountTicket\":0,\"CountKey\":0,\"Coin\":0,"
    "\"CountSkip\":0,\"PreviousLevelRnd\":" +
    kEmptySlot + ",\"CurrentLevelRnd\":" + kEmptySlot + ",\"NextLevelRnd\":" + kEmptySlot + "}";

// Builds the slot's text by hand in the compact form of the stored record, so the expectations do
// not depend on the codec under test. Pieces 4, 17 and 30 without a bonus map give
// {"IdMapsRnd":[4,17,30],"IdMapBonus":-1}.
std::string Slot(const StructMapRnd& s) {
    std::string t = "{\"IdMapsRnd\":[";
    for (size_t i = 0; i < s.IdMapsRnd.size(); ++i) t += (i ? "," : "") + std::to_string(s.IdMapsRnd[i]);
    return t + "],\"IdMapBonus\":" + std::to_string(s.IdMapBonus) + "}";
}

// True for a slot made of pieces: exactly one start, one middle and one end piece, in that order,
// and no bonus map. The upper bounds are the sizes of the full bags, 35, 18 and 36. The size is
// tested before the elements are read, so an empty slot gives false.
bool Pieced(const StructMapRnd& s) {
    return s.IdMapBonus == -1 && s.IdMapsRnd.size() == 3 && s.IdMapsRnd[0] >= 0 && s.IdMapsRnd[0] < 35 &&
           s.IdMapsRnd[1] >= 0 && s.IdMapsRnd[1] < 18 && s.IdMapsRnd[2] >= 0 && s.IdMapsRnd[2] < 36;
}

// The numbers of 0..count-1 that a bag no longer holds.
std::vector<int> Missing(const std::vector<int>& bag, int count) {
    std::vector<int> out;
    // Counting upwards leaves the result in ascending order, which is why callers can compare it
    // directly with a sorted list.
    for (int i = 0; i < count; ++i)
        if (std::find(bag.begin(), bag.end(), i) == bag.end()) out.push_back(i);
    return out;
}

using ProgressTest = RecordsTest;

// Uses the record type alone, without a manager, so it pins the member order and the default
// values that the other tests build on.
TEST_F(ProgressTest, ANewRecordHasItsDefaults) {
    EXPECT_EQ(engine::RecordCodec::Write(DataGame{}), kDefaults);
}

TEST_F(ProgressTest, FirstStartUpStoresSevenZerosAndThreeDrawnLevels) {
    StartUp();
    const DataGame r = *game_->DataGameplay();  // a copy: the restart below ends the manager
    for (const StructMapRnd* s : {&r.PreviousLevelRnd, &r.CurrentLevelRnd, &r.NextLevelRnd})
        EXPECT_TRUE(Pieced(*s)) << Slot(*s);
    EXPECT_EQ(
        Stored("data_game"),
        "{\"LevelUnlock\":0,\"LevelCurrent\":0,\"CountBall\":0,\"CountTicket\":0,\"CountKey\":0,\"Coin\":0,"
        "\"CountSkip\":0,\"PreviousLevelRnd\":" +
            Slot(r.PreviousLevelRnd) + ",\"CurrentLevelRnd\":" + Slot(r.CurrentLevelRnd) +
            ",\"NextLevelRnd\":" + Slot(r.NextLevelRnd) + "}");

    // The pieces came out of the bags, which were stored without them.
    Restart();
    // A new manager has to read the bags from the store, so the counts below show that the draws
    // were saved and not just held in memory.
    auto bags = MakeBags();
    bags->Init();
    const game::DataRandomLevel& b = *bags->Data();
    // Each of the three slots took one piece of each kind: 35 - 3 = 32 starts, 18 - 3 = 15 middles
    // and 36 - 3 = 33 ends. The 7 bonus maps are untouched.
    EXPECT_EQ(b.IdStartMap.size(), 32u);
    EXPECT_EQ(b.IdMiddleMap.size(), 15u);
    EXPECT_EQ(b.IdEndleMap.size(), 33u);
    EXPECT_EQ(b.IdBonusMap.size(), 7u);
    for (int kind = 0; kind < 3; ++kind) {
        // The kind selects the bag and is also the position of that piece in IdMapsRnd: 0 start, 1
        // middle, 2 end. The two orders have to agree.
        const std::vector<int>& bag = kind == 0 ? b.IdStartMap : kind == 1 ? b.IdMiddleMap : b.IdEndleMap;
        const int count = kind == 0 ? 35 : kind == 1 ? 18 : 36;
        // Compares the numbers themselves, not just how many there are: a piece given to two
        // slots, or taken from a bag without reaching a slot, would make the lists differ.
        EXPECT_EQ(Missing(bag, count),
                  Sorted({r.PreviousLevelRnd.IdMapsRnd[kind], r.CurrentLevelRnd.IdMapsRnd[kind],
                          r.NextLevelRnd.IdMapsRnd[kind]}));
    }
}

TEST_F(ProgressTest, WithoutTheBagsTheWindowStaysEmptyAndTheDefaultsAreStored) {
    // Only the progress manager is made here. Init must still finish and store a record, with
    // three empty slots in place of drawn levels.
    auto progress = MakeGame();
    progress->Init();
    EXPECT_EQ(Stored("data_game"), kDefaults);
    EXPECT_TRUE(log_.Contains("No DataRandomLevelManager: random levels are not drawn"));
}

TEST_F(ProgressTest, ARecordOfAnEarlierRunIsLoadedBackAndStoredAgain) {
    // Written exactly as the codec writes it, so the record can be compared as text after it is
    // stored again. The slots use edge values that must pass as valid: 17 is the last middle
    // piece, 35 the last end piece, and 0 may stand in two places because these are different
    // kinds.
    const std::string earlier =
        "{\"LevelUnlock\":90,\"LevelCurrent\":90,\"CountBall\":4,\"CountTicket\":-5,\"CountKey\":2,\"Coin\":-"
        "30,"
        "\"CountSkip\":3,\"PreviousLevelRnd\":{\"IdMapsRnd\":[4,17,30],\"IdMapBonus\":-1},"
        "\"CurrentLevelRnd\":{\"IdMapsRnd\":[],\"IdMapBonus\":5},"
        "\"NextLevelRnd\":{\"IdMapsRnd\":[0,0,35],\"IdMapBonus\":-1}}";
    Store("data_game", earlier);
    StartUp();
    const DataGame& r = *game_->DataGameplay();
    EXPECT_EQ(r.LevelCurrent, 90);
    EXPECT_EQ(r.CountBall, 4);
    EXPECT_EQ(r.CountTicket, -5) << "tickets and coins may be negative";
    EXPECT_EQ(r.Coin, -30);
    EXPECT_EQ(r.CurrentLevelRnd, StructMapRnd(5));
    EXPECT_EQ(Stored("data_game"), earlier);
    EXPECT_EQ(bags_->Data()->IdStartMap.size(), 35u) << "a full window draws nothing";
    // An empty log shows that the negative tickets and coins were not treated as faults to repair.
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ProgressTest, AnOlderRecordReadsWithDefaultsAndGetsItsWindowDrawn) {
    // Names match in any letter case, the unknown member is skipped, and members absent from the
    // text keep their defaults. The window is absent too, so its three slots are empty and get
    // drawn.
    Store("data_game", "{\"levelunlock\":7,\"LEVELCURRENT\":7,\"Coin\":300,\"Gone\":true}");
    StartUp();
    const DataGame& r = *game_->DataGameplay();
    EXPECT_EQ(r.LevelUnlock, 7);
    EXPECT_EQ(r.LevelCurrent, 7);
    EXPECT_EQ(r.Coin, 300);
    EXPECT_EQ(r.CountBall, 0);
    EXPECT_TRUE(Pieced(r.PreviousLevelRnd) && Pieced(r.CurrentLevelRnd) && Pieced(r.NextLevelRnd));
    // One start piece for each of the three slots: 35 - 3 = 32.
    EXPECT_EQ(bags_->Data()->IdStartMap.size(), 32u);
    EXPECT_EQ(Stored("data_game"), engine::RecordCodec::Write(r));
}

TEST_F(ProgressTest, UnreadableTextIsKeptLoggedAndReplacedByANewRecord) {
    // Runs on across the whole loop, because the kept copies are numbered onwards from one text to
    // the next and a restart does not begin the count again.
    int copies = 0;
    // One text for each way of failing: no JSON at all, null where a slot object belongs, a string
    // for a number, a missing closing brace, an array for the record, and two numbers that are too
    // large. 99999999999 exceeds a 32-bit int, and 1e19 exceeds even a signed 64-bit one.
    for (const std::string text : {"garbage", "{\"PreviousLevelRnd\":null}", "{\"Coin\":\"many\"}",
                                   "{\"Coin\":1", "[]", "{\"CountBall\":99999999999}", "{\"Coin\":1e19}"}) {
        SCOPED_TRACE(text);
        Restart();
        log_.Clear();
        Store("data_game", text);
        // Reading the same text into a throwaway record yields the codec's own message, so the log
        // can be checked without fixing its wording here.
        DataGame scratch;
        const std::string description = engine::RecordCodec::Read(text, scratch).error;
        ASSERT_FALSE(description.empty());

        StartUp();
        // The old text survives in its own file before the defaults are saved over it.
        const auto copy = KeptCopy("data_game", ++copies);
        EXPECT_EQ(Slurp(copy), text);
        EXPECT_EQ(log_.Texts(),
                  (std::vector<std::string>{KeptWarning("data_game", description, copy), description}));
        const DataGame& r = *game_->DataGameplay();
        EXPECT_EQ(r.Coin, 0);
        EXPECT_EQ(r.CountBall, 0);
        EXPECT_TRUE(Pieced(r.PreviousLevelRnd) && Pieced(r.CurrentLevelRnd) && Pieced(r.NextLevelRnd));
        EXPECT_EQ(Stored("data_game"), engine::RecordCodec::Write(r));
    }
}

TEST_F(ProgressTest, NullTextStartsAgainSilently) {
    // The text null is valid JSON that holds no record. It counts as nothing stored, so a new
    // record is made without a kept copy or a log line, unlike the unreadable texts above.
    Store("data_game", "null");
    StartUp();
    EXPECT_EQ(game_->DataGameplay()->LevelCurrent, 0);
    EXPECT_TRUE(Pieced(game_->DataGameplay()->NextLevelRnd));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ProgressTest, TheLevelAdvancesAndTheWindowSlidesFromTheLastDesignedLevels) {
    // One win at level index `from`. When the window must not slide, `bonus` has no meaning and is
    // not looked at.
    struct Case {
        int from;
        bool slides;
        bool bonus;  // the new next level is a bonus map
    };
    // 84 designed levels: winning index 82 makes 83 (the last designed) current and 84 the first
    // generated next level; every fourth level number (88, counted from 1) is a bonus map.
    for (const Case c : {Case{10, false, false}, Case{81, false, false}, Case{82, true, false},
                         Case{83, true, false}, Case{85, true, true}, Case{86, true, false}}) {
        SCOPED_TRACE(c.from);
        Restart();
        Store("data_game", "{\"LevelUnlock\":" + std::to_string(c.from) +
                               ",\"LevelCurrent\":" + std::to_string(c.from) + "}");
        StartUp();
        // The reference follows the live record through NextLevel, while `before` is a copy that
        // keeps the old window for comparison.
        DataGame& r = *game_->DataGameplay();
        const DataGame before = r;
        const size_t bonusLeft = bags_->Data()->IdBonusMap.size();
        const size_t startLeft = bags_->Data()->IdStartMap.size();

        game_->NextLevel(84);
        EXPECT_EQ(r.LevelUnlock, c.from + 1);
        EXPECT_EQ(r.LevelCurrent, c.from + 1);
        // From 81 the win makes 82 current and 83 next. Both are designed levels, so the window
        // and the bags must stay as they are.
        if (!c.slides) {
            EXPECT_EQ(r.PreviousLevelRnd, before.PreviousLevelRnd);
            EXPECT_EQ(r.CurrentLevelRnd, before.CurrentLevelRnd);
            EXPECT_EQ(r.NextLevelRnd, before.NextLevelRnd);
            EXPECT_EQ(bags_->Data()->IdStartMap.size(), startLeft);
            continue;
        }
        EXPECT_EQ(r.PreviousLevelRnd, before.CurrentLevelRnd);
        EXPECT_EQ(r.CurrentLevelRnd, before.NextLevelRnd);
        // From 85 the win makes index 86 current and 87 next. Index 87 is level number 88, and 88
        // divides by four, so a bonus map is drawn. From 86 the next is number 89, which is made
        // of pieces again.
        if (c.bonus) {
            EXPECT_TRUE(r.NextLevelRnd.IdMapsRnd.empty());
            EXPECT_GE(r.NextLevelRnd.IdMapBonus, 0);
            EXPECT_LT(r.NextLevelRnd.IdMapBonus, 7);
            // A slide draws from one side only: a bonus level takes one bonus map and no pieces,
            // and a level of pieces leaves the bonus bag alone.
            EXPECT_EQ(bags_->Data()->IdBonusMap.size(), bonusLeft - 1);
            EXPECT_EQ(bags_->Data()->IdStartMap.size(), startLeft);
        } else {
            EXPECT_TRUE(Pieced(r.NextLevelRnd)) << Slot(r.NextLevelRnd);
            EXPECT_EQ(bags_->Data()->IdStartMap.size(), startLeft - 1);
            EXPECT_EQ(bags_->Data()->IdBonusMap.size(), bonusLeft);
        }
        EXPECT_EQ(Stored("data_game"), engine::RecordCodec::Write(before)) << "the caller stores the record";
    }
}

TEST_F(ProgressTest, LivesAndKeysKeepTheirBoundsCoinsAndTicketsDoNot) {
    StartUp();
    DataGame& r = *game_->DataGameplay();
    struct Case {
        int have, add, result;
    };
    // Lives are held between 0 and 5, and AddBall returns the count after limiting. 2 + 10 gives 5
    // and 0 - 1 gives 0. The true sum 3 + INT_MAX does not fit an int, yet the result has to be 5
    // and not a wrapped negative number cut to 0.
    for (const Case c : {Case{0, -1, 0}, Case{5, 1, 5}, Case{2, 10, 5}, Case{2, 2, 4}, Case{3, INT_MIN, 0},
                         Case{3, INT_MAX, 5}}) {
        r.CountBall = c.have;
        EXPECT_EQ(game_->AddBall(c.add), c.result) << c.have << " + " << c.add;
        EXPECT_EQ(game_->GetBall(), c.result);
    }
    // Keys are held between 0 and 3: 3 + 1 stays 3, and 2 - 3 stops at 0.
    for (const Case c : {Case{3, 1, 3}, Case{2, -3, 0}, Case{1, 1, 2}}) {
        r.CountKey = c.have;
        game_->AddKey(c.add);
        EXPECT_EQ(game_->GetKey(), c.result) << c.have << " + " << c.add;
    }
    r.CountBall = 1;
    game_->SetFullBall();
    EXPECT_EQ(game_->GetBall(), 5);

    game_->AddCoin(250);
    // Adding the negated balance empties the purse whatever it held. The next step goes below zero
    // to show that coins have no lower bound.
    game_->AddCoin(-game_->GetCoin());
    EXPECT_EQ(game_->GetCoin(), 0);
    game_->AddCoin(-40);
    EXPECT_EQ(game_->GetCoin(), -40);
    EXPECT_EQ(game_->AddTicket(3), 3);
    EXPECT_EQ(game_->AddTicket(-5), -2);
    game_->AddSkipTime();
    game_->AddSkipTime();
    EXPECT_EQ(game_->GetCountFreeSkip(), 2);
}

TEST_F(ProgressTest, TheTestSwitchReportsTheDevelopersLevel) {
    Store("data_game", "{\"LevelCurrent\":12}");
    StartUp();
    EXPECT_EQ(game_->CurrentLevel(), 12);
    // The level field is separate from the record and counts only while isTest is set. The stored
    // 12 was reported before the switch.
    game_->level = 70;
    game_->isTest = true;
    EXPECT_EQ(game_->CurrentLevel(), 70);
}

TEST_F(ProgressTest, TheLevelJumpReloadsTheStoredRecordAndSetsTheLevel) {
    StartUp();
    DataGame& r = *game_->DataGameplay();
    r.Coin = 999;  // never saved: lost by the jump
    const std::string stored = Stored("data_game");
    log_.Clear();

    game_->SetTest(40);
    // Fetched again after the jump, because the record has been loaded anew and the earlier
    // reference need not show it.
    const DataGame& jumped = *game_->DataGameplay();
    EXPECT_EQ(log_.Texts(), std::vector<std::string>{"40"});
    EXPECT_EQ(jumped.Coin, 0);
    EXPECT_EQ(jumped.LevelUnlock, 40);
    EXPECT_EQ(jumped.LevelCurrent, 40);
    DataGame expected;
    // The expected record is the one stored before the jump with just the two level members
    // changed, so the comparison also catches a jump that alters or loses anything else.
    ASSERT_TRUE(engine::RecordCodec::Read(stored, expected));
    EXPECT_EQ(jumped.NextLevelRnd, expected.NextLevelRnd) << "the window is left as it was";
    expected.LevelUnlock = expected.LevelCurrent = 40;
    EXPECT_EQ(Stored("data_game"), engine::RecordCodec::Write(expected));

    // With nothing readable stored, the jump starts from a new record, window not drawn.
    Store("data_game", "{broken");
    game_->level = 3;
    // Without an argument the jump takes its target from the level field, here 3.
    game_->SetTest();
    EXPECT_EQ(game_->DataGameplay()->LevelCurrent, 3);
    EXPECT_TRUE(game_->DataGameplay()->CurrentLevelRnd.IsEmpty());
}

TEST_F(ProgressTest, ObviousFaultsOfAStoredRecordAreMendedLoggedAndStored) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        int levelCurrent, countBall, countKey, countSkip;
    };
    const std::vector<Case> cases = {
        {"{\"LevelCurrent\":-4,\"LevelUnlock\":-4}",
         {"Repaired data_game.LevelCurrent: -4 -> 0"},
         0,
         0,
         0,
         0},
        {"{\"CountBall\":9,\"CountKey\":-2}",
         {"Repaired data_game.CountBall: 9 -> 5", "Repaired data_game.CountKey: -2 -> 0"},
         0,
         5,
         0,
         0},
        {"{\"CountBall\":-1,\"CountKey\":4,\"CountSkip\":-3}",
         {"Repaired data_game.CountBall: -1 -> 0", "Repaired data_game.CountKey: 4 -> 3",
          "Repaired data_game.CountSkip: -3 -> 0"},
         0,
         0,
         3,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Restart();
        log_.Clear();
        Store("data_game", c.text);
        StartUp();
        const DataGame& r = *game_->DataGameplay();
        // The whole log is compared, so an extra line, a missing one or another order fails.
        // Repairs are reported in the order balls, keys, skips.
        EXPECT_EQ(log_.Texts(), c.lines);
        EXPECT_EQ(r.LevelCurrent, c.levelCurrent);
        EXPECT_EQ(r.CountBall, c.countBall);
        EXPECT_EQ(r.CountKey, c.countKey);
        EXPECT_EQ(r.CountSkip, c.countSkip);
        EXPECT_EQ(Stored("data_game"), engine::RecordCodec::Write(r));
    }
}

TEST_F(ProgressTest, AWindowSlotThatIsNeitherPiecesNorABonusMapIsDrawnAgain) {
    // The highest valid number of each kind, 34, 17 and 35. A range check that is too strict by
    // one would draw this slot again and fail the test.
    const std::string good = "{\"IdMapsRnd\":[34,17,35],\"IdMapBonus\":-1}";
    // In turn: too few and too many pieces, a start, middle and end number one past its range, a
    // negative piece, pieces together with a bonus map, a bonus map past the last one (6), and a
    // bonus map below the -1 that means none.
    const std::vector<std::string> broken = {
        "{\"IdMapsRnd\":[1,2],\"IdMapBonus\":-1}",    "{\"IdMapsRnd\":[1,2,3,4],\"IdMapBonus\":-1}",
        "{\"IdMapsRnd\":[35,0,0],\"IdMapBonus\":-1}", "{\"IdMapsRnd\":[0,18,0],\"IdMapBonus\":-1}",
        "{\"IdMapsRnd\":[0,0,36],\"IdMapBonus\":-1}", "{\"IdMapsRnd\":[-1,0,0],\"IdMapBonus\":-1}",
        "{\"IdMapsRnd\":[1,2,3],\"IdMapBonus\":4}",   "{\"IdMapsRnd\":[],\"IdMapBonus\":7}",
        "{\"IdMapsRnd\":[],\"IdMapBonus\":-2}",
    };
    for (const std::string& slot : broken) {
        SCOPED_TRACE(slot);
        Restart();
        log_.Clear();
        engine::Preferences::DeleteKey("data_random_level");  // full bags each time
        // Only the current slot is broken. Its neighbours, one of pieces and one bonus map, are
        // valid and must come through unchanged.
        Store("data_game", "{\"LevelCurrent\":100,\"PreviousLevelRnd\":" + good + ",\"CurrentLevelRnd\":" +
                               slot + ",\"NextLevelRnd\":{\"IdMapsRnd\":[],\"IdMapBonus\":6}}");
        StartUp();
        const DataGame& r = *game_->DataGameplay();
        EXPECT_EQ(log_.Texts(), std::vector<std::string>{"Repaired data_game.CurrentLevelRnd: " + slot +
                                                         " -> drawn again"});
        EXPECT_EQ(Slot(r.PreviousLevelRnd), good);
        // The replacement consists of pieces even when the broken slot named a bonus map.
        EXPECT_TRUE(Pieced(r.CurrentLevelRnd)) << Slot(r.CurrentLevelRnd);
        EXPECT_EQ(r.NextLevelRnd, StructMapRnd(6));
        EXPECT_EQ(bags_->Data()->IdStartMap.size(), 34u) << "one fresh draw";
        EXPECT_EQ(Stored("data_game"), engine::RecordCodec::Write(r));
    }
}

TEST_F(ProgressTest, UseBeforeInitLoadsTheStoredRecordFirst) {
    Store("data_game", "{\"Coin\":77}");
    // The bags are made ready first so that the late load can draw from them. The progress manager
    // is deliberately left without Init.
    bags_ = MakeBags();
    bags_->Init();
    auto progress = MakeGame();
    // The first getter triggers the load by itself, and the warning is logged on that path.
    EXPECT_EQ(progress->GetCoin(), 77);
    EXPECT_TRUE(log_.Contains("DataGameManager used before Init"));
    // The text holds no window, so this shows that a late load fills the empty slots just as a
    // normal start-up does.
    EXPECT_TRUE(Pieced(progress->DataGameplay()->CurrentLevelRnd));
}

}  // namespace
