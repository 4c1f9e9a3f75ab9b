// The road and the modes at their counts: for each path format the level chain, the play modes
// and the random-level bags use, the packaged templates are exactly the numbers those counts name
// (no gap the chain would fall into, no stray template it never plays), each one loads into a piece
// whose anchors the chain needs are set, and every template under Level/ is one of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/app/Options.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/io/InputFile.h"
#include "engine/io/InputJson.h"
#include "game/core/DataRandomLevelManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelMapControl.h"
#include "game/core/MiniLevel.h"
#include "tests/game/GameFixture.h"
#include "tests/game/content/PackagedLevels.h"

namespace fs = std::filesystem;

namespace {

// The numbers of the packaged templates of one path format ("{0}" is three digits or more).
std::set<int> PackagedNumbers(const std::string& format) {
    // A format such as Level/Foo/Foo-{0} splits into the folder content/Level/Foo, the head Foo-
    // and the tail .json, which also takes whatever follows the hole.
    const fs::path content = fs::path(SKYROLL_SOURCE_DIR) / "content";
    // The format must hold {0} after its last slash, because the head and the tail are cut around
    // these two positions.
    const size_t slash = format.rfind('/'), hole = format.find("{0}");
    const fs::path folder = content / format.substr(0, slash);
    const std::string head = format.substr(slash + 1, hole - slash - 1),
                      tail = format.substr(hole + 3) + ".json";
    std::set<int> out;
    // A missing folder counts as holding no templates, so a count above zero shows up as a set
    // mismatch instead of an exception from the directory iterator.
    if (!fs::is_directory(folder)) return out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // The length test comes first: it asks for at least three characters in the hole and keeps
        // name.size() - tail.size() from wrapping below zero. With the head A and the tail .json,
        // A001.json passes and A01.json is skipped.
        if (name.size() < head.size() + tail.size() + 3 || name.compare(0, head.size(), head) != 0 ||
            name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
        // A name that fits head and tail but has no number between them is reported without ending
        // the scan, so one run lists each such file.
        const auto n = engine::app::ParseWholeNumber(digits, 999);
        if (n)
            out.insert(static_cast<int>(*n));
        else
            ADD_FAILURE() << folder << ": " << name << " is not numbered";
    }
    return out;
}

// Number 7 fills the hole as 007. The format must contain {0}, since replace throws when find
// returns npos.
std::string PathOf(const std::string& format, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    std::string p = format;
    // The 3 is the length of {0}, not of the digits, so a number above 999 would still replace
    // just the hole.
    return p.replace(p.find("{0}"), 3, digits);
}

// GameManager's counts and formats as the game scene sets them: the class's defaults, then the
// scene's own values.
struct ChainCounts {
    // The fields are copies, so they outlive the manager they are read from. Their names, odd
    // spellings included, match the keys in the scene's JSON.
    int countLevelNormal, countBonusNormal;
    std::string nameNormalLevel, nameBonuslLevel;
    int countMiniMaps, countRacingLevel, countBananaLevel, countSuperBonusMap;
    std::string nameMiniMaplLevel, nameRacingLevel, nameBananaLevel, nameSuperBonusLevel;
};

// Starts from a fresh manager's field values and lays the scene's values over them, so a change in
// either place reaches the tests below.
ChainCounts SceneCounts() {
    auto g = engine::GameObject::Create("GameManager");
    auto manager = g->AddComponent<game::GameManager>();
    // The initialisers go by position and must keep the order of the struct's fields; two swapped
    // counts would still compile.
    ChainCounts c{manager->countLevelNormal, manager->countBonusNormal,   manager->nameNormalLevel,
                  manager->nameBonuslLevel,  manager->countMiniMaps,      manager->countRacingLevel,
                  manager->countBananaLevel, manager->countSuperBonusMap, manager->nameMiniMaplLevel,
                  manager->nameRacingLevel,  manager->nameBananaLevel,    manager->nameSuperBonusLevel};
    engine::Object::Destroy(g);
    const auto scene = engine::io::ParseJson(engine::io::ReadFile(
        std::string(SKYROLL_SOURCE_DIR) + "/content/Scenes/Game.json", 16u << 20, "game scene"));
    // at() throws when the scene has no object list, so a malformed scene fails the test instead
    // of passing on the defaults. Objects without components yield an empty array and are passed
    // over.
    for (const auto& object : scene.at("objects"))
        for (const auto& comp : object.value("components", nlohmann::json::array()))
            if (comp.value("type", "") == "GameManager" && comp.contains("fields")) {
                // Each key falls back to the value already in c, so a scene that names only some
                // fields leaves the others at their defaults. A value of the wrong JSON type
                // throws.
                const auto& f = comp["fields"];
                c.countLevelNormal = f.value("countLevelNormal", c.countLevelNormal);
                c.countBonusNormal = f.value("countBonusNormal", c.countBonusNormal);
                c.nameNormalLevel = f.value("nameNormalLevel", c.nameNormalLevel);
                c.nameBonuslLevel = f.value("nameBonuslLevel", c.nameBonuslLevel);
                c.countMiniMaps = f.value("countMiniMaps", c.countMiniMaps);
                c.countRacingLevel = f.value("countRacingLevel", c.countRacingLevel);
                c.countBananaLevel = f.value("countBananaLevel", c.countBananaLevel);
                c.countSuperBonusMap = f.value("countSuperBonusMap", c.countSuperBonusMap);
                c.nameMiniMaplLevel = f.value("nameMiniMaplLevel", c.nameMiniMaplLevel);
                c.nameRacingLevel = f.value("nameRacingLevel", c.nameRacingLevel);
                c.nameBananaLevel = f.value("nameBananaLevel", c.nameBananaLevel);
                c.nameSuperBonusLevel = f.value("nameSuperBonusLevel", c.nameSuperBonusLevel);
            }
    return c;
}

}  // namespace

class PackagedRoadTest : public GameTest {};

// The expected numbers are worked out from the counts first, then compared with the files on disk,
// and last each expected template is instantiated and inspected.
TEST_F(PackagedRoadTest, EveryFormatHoldsExactlyTheNumbersItsCountNamesAndEachLoadsWithItsAnchors) {
    const ChainCounts chain = SceneCounts();
    using M = game::DataRandomLevelManager;
    // The bonus maps are both the chain's every fourth level and the bags' bonus kind.
    ASSERT_EQ(chain.countBonusNormal, M::countBonusMaps);
    // Both equalities are asserted because the table below lists the bonus format once for both
    // uses; if they differed, its numbers would stand for only one of them.
    ASSERT_EQ(chain.nameBonuslLevel, M::nameBonusMaps);
    // Multiples of four are left out: 1, 2, 3, 5, 6, 7, 9 and so on.
    std::set<int> designed;  // the levels 1 to countLevelNormal that are not bonus levels
    for (int n = 1; n <= chain.countLevelNormal; ++n)
        if (n % 4 != 0) designed.insert(n);
    // A count of zero gives an empty set, which then demands that no template of that format
    // exists.
    auto upTo = [](int count) {
        std::set<int> s;
        for (int n = 1; n <= count; ++n) s.insert(n);
        return s;
    };
    struct Format {
        std::string format;
        std::set<int> numbers;
        bool piece;  // a random-level piece carries MiniLevel
    };
    const Format formats[] = {{chain.nameNormalLevel, designed, false},
                              {chain.nameBonuslLevel, upTo(chain.countBonusNormal), false},
                              {M::nameStartMaps, upTo(M::countStartMaps), true},
                              {M::nameMiddleMaps, upTo(M::countMiddleMaps), true},
                              {M::nameEndMaps, upTo(M::countEndMaps), true},
                              {chain.nameMiniMaplLevel, upTo(chain.countMiniMaps), false},
                              {chain.nameRacingLevel, upTo(chain.countRacingLevel), false},
                              {chain.nameBananaLevel, upTo(chain.countBananaLevel), false},
                              {chain.nameSuperBonusLevel, upTo(chain.countSuperBonusMap), false}};
    // 84 levels less their 21 multiples of four leave 63; 83 levels less 20 would give 63 too.
    EXPECT_EQ(designed.size(), 63u);
    // The modes at the game's own counts.
    EXPECT_EQ(chain.countRacingLevel, 8);
    EXPECT_EQ(chain.countBananaLevel, 4);
    EXPECT_EQ(chain.countSuperBonusMap, 9);
    // The comparison by format cannot see a file whose name fits none of the formats. The total
    // can: with each set equal, one extra template makes the sizes differ.
    size_t named = 0;
    for (const Format& f : formats) named += f.numbers.size();
    EXPECT_EQ(content_tests::PackagedLevels().size(), named) << "a template under Level/ that no count names";
    for (const Format& f : formats) {
        SCOPED_TRACE(f.format);
        EXPECT_EQ(PackagedNumbers(f.format), f.numbers);
        // The loop walks the expected numbers, not the ones found, so a gap in the files also
        // fails here, with its path in the trace.
        for (int n : f.numbers) {
            const std::string path = PathOf(f.format, n);
            SCOPED_TRACE(path);
            auto root = engine::Instantiate(engine::Resources::Load(path));
            // A template that does not load ends the whole test, since the checks after it
            // dereference root. A missing anchor is only recorded and the loop goes on.
            ASSERT_TRUE(root) << "does not load";
            if (f.piece) {
                auto piece = root->GetComponent<game::MiniLevel>();
                ASSERT_TRUE(piece) << "no MiniLevel on the root";
                EXPECT_TRUE(piece->posStart && piece->posEnd && piece->posPosEndCheckPoint);
            } else {
                auto level = root->GetComponent<game::LevelMapControl>();
                ASSERT_TRUE(level) << "no LevelMapControl on the root";
                EXPECT_TRUE(level->posStart && level->posEnd && level->posPosEndCheckPoint);
            }
            // Each template is destroyed and a frame is run before the next one is made, so they
            // do not pile up over the table.
            engine::Object::Destroy(root);
            Frame();
        }
    }
}
