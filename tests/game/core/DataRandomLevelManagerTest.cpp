/*
 * Checks the manager that deals out level pieces and bonus maps from four bags of numbers stored
 * under data_random_level, and that turns those numbers into level templates. A bag holds the
 * numbers not drawn yet; each draw removes one and stores the bags, and a draw from an empty bag
 * fills it again first. The tests follow this through the live lists, the stored text and the log,
 * with restarts in between to show what survives. A second fixture adds a content folder for
 * loading templates, which works without the bags being initialised.
 */
#include "game/core/DataRandomLevelManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "RecordsFixture.h"
#include "engine/assets/Resources.h"
#include "engine/storage/RecordCodec.h"

namespace {

using game::DataRandomLevel;
using game::DataRandomLevelManager;

// Writes the numbers as a JSON array without spaces, the form in which the bags are stored, so
// whole records can be compared as text.
std::string List(const std::vector<int>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s + "]";
}

using RandomLevelTest = RecordsTest;

TEST_F(RandomLevelTest, NewStoreGetsFullBagsStoredAtOnce) {
    auto bags = MakeBags();
    bags->Init();
    // The numbers count from 0, so the full start bag holds 0 to 34. Init stores the new bags
    // itself, before anything is drawn.
    EXPECT_EQ(Stored("data_random_level"),
              "{\"IdStartMap\":" + List(Range(35)) + ",\"IdMiddleMap\":" + List(Range(18)) +
                  ",\"IdEndleMap\":" + List(Range(36)) + ",\"IdBonusMap\":" + List(Range(7)) + "}");
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(RandomLevelTest, BagsOfAnEarlierRunAreTakenAsTheyAreAndNotStoredAgain) {
    // Written by hand (spaces, another letter case, an unknown member): read, never rewritten at start-up.
    const std::string earlier =
        "{ \"idstartmap\": [5, 3], \"IdMiddleMap\": [1], \"IdEndleMap\": [], \"IdBonusMap\": [6, 0], "
        "\"Old\": 1 }";
    Store("data_random_level", earlier);
    auto bags = MakeBags();
    bags->Init();
    EXPECT_EQ(bags->Data()->IdStartMap, (std::vector<int>{5, 3}));
    EXPECT_EQ(bags->Data()->IdMiddleMap, (std::vector<int>{1}));
    EXPECT_TRUE(bags->Data()->IdEndleMap.empty())
        << "an empty bag is refilled on its next draw, not at start-up";
    EXPECT_EQ(bags->Data()->IdBonusMap, (std::vector<int>{6, 0}));
    EXPECT_EQ(Stored("data_random_level"), earlier);

    // Takes one piece from each bag. Start is 5 or 3 and middle can only be 1. The end bag is
    // empty, so it is filled with 36 numbers before one is taken, which leaves 35.
    const std::vector<int> pieces = bags->GetMapRnd();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_TRUE(pieces[0] == 5 || pieces[0] == 3);
    EXPECT_EQ(pieces[1], 1);
    EXPECT_EQ(bags->Data()->IdStartMap, (std::vector<int>{pieces[0] == 5 ? 3 : 5}));
    EXPECT_TRUE(bags->Data()->IdMiddleMap.empty());
    EXPECT_EQ(bags->Data()->IdEndleMap.size(), 35u);
    // The first draw is what rewrites the text, now in the codec's own form and without the
    // unknown member.
    EXPECT_EQ(Stored("data_random_level"), engine::RecordCodec::Write(*bags->Data()));
}

TEST_F(RandomLevelTest, UnreadableTextIsKeptLoggedAndReplacedByFullBags) {
    // Counts on through the loop, since each unreadable text leaves one more numbered copy behind.
    int copies = 0;
    for (const std::string text :
         {"not json", "[1,2]", "{\"IdStartMap\":\"x\"}", "{\"IdStartMap\":[1,", "{\"IdBonusMap\":[1.5]}"}) {
        SCOPED_TRACE(text);
        Restart();
        log_.Clear();
        Store("data_random_level", text);
        DataRandomLevel scratch;
        // Gives the message the manager is expected to log, without fixing the codec's wording
        // here.
        const std::string description = engine::RecordCodec::Read(text, scratch).error;
        ASSERT_FALSE(description.empty());

        auto bags = MakeBags();
        bags->Init();
        const auto copy = KeptCopy("data_random_level", ++copies);
        EXPECT_EQ(Slurp(copy), text);
        // The warning about the kept copy comes first, then the codec's description.
        EXPECT_EQ(log_.Texts(), (std::vector<std::string>{KeptWarning("data_random_level", description, copy),
                                                          description}));
        EXPECT_EQ(bags->Data()->IdStartMap, Range(35));
        EXPECT_EQ(bags->Data()->IdBonusMap, Range(7));
        EXPECT_EQ(Stored("data_random_level"), engine::RecordCodec::Write(*bags->Data()));
    }
}

TEST_F(RandomLevelTest, NullTextStartsAgainSilently) {
    // Valid JSON without a record, so full bags are made and stored with no kept copy and no log
    // line.
    Store("data_random_level", "null");
    auto bags = MakeBags();
    bags->Init();
    EXPECT_EQ(bags->Data()->IdEndleMap, Range(36));
    EXPECT_EQ(Stored("data_random_level"), engine::RecordCodec::Write(*bags->Data()));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(RandomLevelTest, EveryPieceIsDrawnOnceBeforeItsBagRefills) {
    auto bags = MakeBags();
    bags->Init();
    std::vector<int> starts, middles, ends;
    for (int call = 1; call <= 35; ++call) {
        const std::vector<int> p = bags->GetMapRnd();
        starts.push_back(p[0]);
        // The middle bag holds 18 pieces. Later calls draw from its second filling and would add
        // repeats, so only the first 18 belong to the round being checked.
        if (call <= 18) middles.push_back(p[1]);
        ends.push_back(p[2]);
        // Taking the last piece leaves the bag empty; it is filled again only when the next draw
        // needs it. The 19th call fills it with 18 and takes one, leaving 17.
        if (call == 18) {
            EXPECT_TRUE(bags->Data()->IdMiddleMap.empty());
        }
        if (call == 19) {
            EXPECT_EQ(bags->Data()->IdMiddleMap.size(), 17u) << "refilled at the 19th call";
        }
    }
    // 35 draws that sort to 0 to 34 leave no room for a repeat or a gap, so each piece came
    // exactly once.
    EXPECT_EQ(Sorted(starts), Range(35));
    EXPECT_EQ(Sorted(middles), Range(18));
    EXPECT_TRUE(bags->Data()->IdStartMap.empty());
    // The end bag has one piece more than the start bag: 36 - 35 = 1.
    EXPECT_EQ(bags->Data()->IdEndleMap.size(), 1u);

    // The 36th call refills the start bag and draws from it; the end bag gives its last piece.
    const int lastEnd = bags->Data()->IdEndleMap[0];
    const std::vector<int> p = bags->GetMapRnd();
    // The empty start bag was filled with 35 and gave one, leaving 34.
    EXPECT_EQ(bags->Data()->IdStartMap.size(), 34u);
    EXPECT_EQ(p[2], lastEnd);
    ends.push_back(p[2]);
    EXPECT_EQ(Sorted(ends), Range(36));
    EXPECT_TRUE(bags->Data()->IdBonusMap == Range(7)) << "piece draws leave the bonus bag alone";
}

TEST_F(RandomLevelTest, EachDrawIsStoredSoARestartNeverRepeatsIt) {
    auto bags = MakeBags();
    bags->Init();
    const int bonus = bags->GetBonusMap();
    const std::vector<int> pieces = bags->GetMapRnd();
    // The second manager knows only what was stored, so a draw that had not been saved would show
    // up here as a number still in its bag.
    Restart();
    auto again = MakeBags();
    again->Init();
    auto has = [](const std::vector<int>& bag, int n) {
        return std::find(bag.begin(), bag.end(), n) != bag.end();
    };
    EXPECT_FALSE(has(again->Data()->IdBonusMap, bonus));
    EXPECT_FALSE(has(again->Data()->IdStartMap, pieces[0]));
    EXPECT_FALSE(has(again->Data()->IdMiddleMap, pieces[1]));
    EXPECT_FALSE(has(again->Data()->IdEndleMap, pieces[2]));
    EXPECT_EQ(again->Data()->IdStartMap.size(), 34u);
}

TEST_F(RandomLevelTest, SevenBonusDrawsGiveEveryMapOnceAndTheEighthRefills) {
    auto bags = MakeBags();
    bags->Init();
    std::vector<int> drawn;
    for (int i = 0; i < 7; ++i) drawn.push_back(bags->GetBonusMap());
    EXPECT_EQ(Sorted(drawn), Range(7));
    EXPECT_TRUE(bags->Data()->IdBonusMap.empty());
    // Comes from a new filling, so it may repeat any of the seven earlier maps and only its range
    // can be checked.
    const int eighth = bags->GetBonusMap();
    EXPECT_GE(eighth, 0);
    EXPECT_LT(eighth, 7);
    EXPECT_EQ(bags->Data()->IdBonusMap.size(), 6u);
}

TEST_F(RandomLevelTest, NumbersNoBagCanHoldAreDroppedLoggedAndStored) {
    // Numbers are dropped for being out of range or for appearing a second time, and the rest keep
    // their order. In the start bag 40 and -1 are out of range and the second 3 is a repeat, which
    // leaves 3 and 7. 18 and 7 are each one past the last number of their bags. The end bag is in
    // order and gets no log line.
    Store(
        "data_random_level",
        "{\"IdStartMap\":[3,40,3,-1,7],\"IdMiddleMap\":[17,18],\"IdEndleMap\":[35],\"IdBonusMap\":[7,6,6]}");
    auto bags = MakeBags();
    bags->Init();
    EXPECT_EQ(bags->Data()->IdStartMap, (std::vector<int>{3, 7}));
    EXPECT_EQ(bags->Data()->IdMiddleMap, (std::vector<int>{17}));
    EXPECT_EQ(bags->Data()->IdEndleMap, (std::vector<int>{35}));
    EXPECT_EQ(bags->Data()->IdBonusMap, (std::vector<int>{6}));
    EXPECT_EQ(log_.Texts(),
              (std::vector<std::string>{"Repaired data_random_level.IdStartMap: dropped 40 3 -1",
                                        "Repaired data_random_level.IdMiddleMap: dropped 18",
                                        "Repaired data_random_level.IdBonusMap: dropped 7 6"}));
    EXPECT_EQ(Stored("data_random_level"),
              "{\"IdStartMap\":[3,7],\"IdMiddleMap\":[17],\"IdEndleMap\":[35],\"IdBonusMap\":[6]}");
}

TEST_F(RandomLevelTest, TemplatePathsNumberPiecesFromOneInThreeDigits) {
    // The file number is the index plus one, padded to three digits: index 34 becomes 035. Kind 0
    // is start and 1 is middle; the other kinds tried, 5 and -1 included, lead to the end folder.
    const std::vector<std::tuple<int, int, std::string>> cases = {
        {0, 0, "Level/LevelRnd/start/dif01_001_v01"},   {0, 34, "Level/LevelRnd/start/dif01_035_v01"},
        {1, 17, "Level/LevelRnd/middle/dif03_018_v01"}, {2, 0, "Level/LevelRnd/end/dif04_001_v01"},
        {5, 0, "Level/LevelRnd/end/dif04_001_v01"},     {-1, 0, "Level/LevelRnd/end/dif04_001_v01"},
        {2, 35, "Level/LevelRnd/end/dif04_036_v01"},
    };
    for (const auto& [kind, index, path] : cases)
        EXPECT_EQ(DataRandomLevelManager::MapRndPath(kind, index), path);
    EXPECT_EQ(DataRandomLevelManager::MapBonusPath(6), "Level/LevelRnd/bonus/bonus_007_v01");
    EXPECT_EQ(DataRandomLevelManager::MapBonusPath(0), "Level/LevelRnd/bonus/bonus_001_v01");
}

// Level templates in a content folder of the test's own.
class RandomLevelTemplateTest : public RecordsTest {
  protected:
    // The base goes first because the content folder is placed beside the file of the preference
    // store.
    void SetUp() override {
        RecordsTest::SetUp();
        root_ = std::filesystem::path(engine::Preferences::Store().Path()).parent_path() / "content";
        engine::Resources::SetRoot(root_.string());
    }
    // The resource root is shared by the whole program, so it is set back to the usual folder;
    // otherwise later tests would look for content in this one.
    void TearDown() override {
        engine::Resources::Clear();
        engine::Resources::SetRoot("content");
        RecordsTest::TearDown();
    }
    // Takes a path in the form the game uses, without an extension, and adds .json. The folders
    // are created first because opening an output file does not create them.
    void Write(const std::string& path, const std::string& text) {
        const auto file = root_ / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is complete on disk
        // before a test loads it.
        std::ofstream(file) << text;
    }
    std::filesystem::path root_;
};

TEST_F(RandomLevelTemplateTest, PiecesAndBonusMapsAreInstantiatedAtTheRootWithTheirOwnPlacement) {
    Write("Level/LevelRnd/end/dif04_001_v01", R"({"name": "End1", "transform": {"position": [1, 2, 3]}})");
    Write("Level/LevelRnd/bonus/bonus_007_v01", R"({"name": "Bonus7"})");
    auto bags = MakeBags();
    // 2 is the end kind, and 5 and -1 fall back to it, so all three have to give the one end
    // template written above.
    for (int kind : {2, 5, -1}) {
        auto piece = bags->InstantiateMapRnd(kind, 0);
        ASSERT_TRUE(piece) << kind;
        EXPECT_EQ(piece->name, "End1");
        // Without a parent, the position from the template is also the position in the world.
        EXPECT_EQ(piece->transform().parent(), nullptr);
        EXPECT_EQ(piece->transform().position(), glm::vec3(1, 2, 3));
    }
    auto bonus = bags->InstantiateMapBonus(6);
    ASSERT_TRUE(bonus);
    EXPECT_EQ(bonus->name, "Bonus7");

    // Counted after the instantiations, so any object added by the two load calls would change the
    // number.
    const size_t objects = engine::Runtime::Get().activeScene().GetRootGameObjects().size();
    bags->LoadMapRnd(2, 0);
    bags->LoadMapBomus(6);
    EXPECT_EQ(engine::Runtime::Get().activeScene().GetRootGameObjects().size(), objects) << "loads only";
    // Init is never called here, so the empty log also shows that template calls do not raise the
    // warning about early use.
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(RandomLevelTemplateTest, AMissingOrBrokenTemplateGivesNoneAndALogLine) {
    // This text is valid JSON but names an unknown component type. It loads and fails only on
    // instantiation, which has a log message of its own. The middle template below is cut off and
    // already fails to load, as do the files that do not exist.
    Write("Level/LevelRnd/start/dif01_001_v01",
          R"({"name": "Start1", "components": [{"type": "NoSuchType"}]})");
    Write("Level/LevelRnd/middle/dif03_001_v01", R"({"name": )");
    auto bags = MakeBags();
    EXPECT_FALSE(bags->InstantiateMapRnd(2, 0));
    EXPECT_TRUE(log_.ContainsSubstring("Cannot load level template Level/LevelRnd/end/dif04_001_v01: "));
    EXPECT_FALSE(bags->InstantiateMapRnd(1, 0));
    EXPECT_TRUE(log_.ContainsSubstring("Cannot load level template Level/LevelRnd/middle/dif03_001_v01: "));
    EXPECT_FALSE(bags->InstantiateMapRnd(0, 0));
    EXPECT_TRUE(
        log_.ContainsSubstring("Cannot instantiate level template Level/LevelRnd/start/dif01_001_v01: "));
    bags->LoadMapBomus(0);
    EXPECT_TRUE(log_.ContainsSubstring("Cannot load level template Level/LevelRnd/bonus/bonus_001_v01: "));
    // The start template failed while being built, so this also checks that no half-made object
    // stays in the scene.
    EXPECT_EQ(engine::Runtime::Get().activeScene().GetRootGameObjects().size(), 1u) << "only the manager";
}

TEST_F(RandomLevelTest, DrawingBeforeInitLoadsTheStoredBagsFirst) {
    // With a single number in each bag the draw has only one possible result, so the pieces show
    // that the stored bags were loaded and not replaced by full ones.
    Store("data_random_level",
          "{\"IdStartMap\":[4],\"IdMiddleMap\":[2],\"IdEndleMap\":[9],\"IdBonusMap\":[]}");
    auto bags = MakeBags();
    EXPECT_EQ(bags->GetMapRnd(), (std::vector<int>{4, 2, 9}));
    EXPECT_TRUE(log_.Contains("DataRandomLevelManager used before Init"));
}

}  // namespace
