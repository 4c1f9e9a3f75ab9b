// The level chain on fixture content: which template makes each level, the chain of every mode,
// random levels composed from three pieces, the shift after a won level, preloading, a missing
// template, the snow and the developer level jump.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/TemplateRef.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DataGameManager.h"
#include "game/core/DataRandomLevelManager.h"
#include "game/core/DataWorldmapManager.h"
#include "game/core/FinishGate.h"
#include "game/core/FinishPortal.h"
#include "game/core/Game.h"
#include "game/core/GameManager.h"
#include "game/core/LevelMapControl.h"
#include "game/core/MiniLevel.h"
#include "game/core/ObjectCheckPoint.h"
#include "game/core/SavedRecord.h"
#include "game/core/TestMaps.h"
#include "game/play/Trampoline.h"
#include "game/screens/MenuUI.h"
#include "game/screens/UIControl.h"
#include "tests/game/GameFixture.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/VectorExpect.h"

using engine::GameObject;
using engine::Ref;
using game::FinishGate;
using game::GameManager;
using game::GameType;
using game::LevelMapControl;
using game::StructMapRnd;

namespace {

// Writes small level templates into a temporary content folder and lets GameManager build courses
// from them, then checks which pieces stand in its previous, current and next slots and where. The
// templates differ in name and length, so an object's name tells which file made it and its end
// anchor gives the place of what follows. SetUp points the resource loader at the folder and
// creates the data managers before the GameManager. A test sets the stored level index or the
// mode, calls Init and reads the slots; ClearCourse empties them between cases. Indexes count from
// 0, while template names count from 1.
std::string Three(int n) {
    std::string s = std::to_string(n);
    // The min keeps the unsigned subtraction from wrapping on longer numbers: 7 becomes 007, 12
    // becomes 012 and 1234 stays as it is.
    return std::string(3 - std::min<size_t>(3, s.size()), '0') + s;
}

// A course piece named `name` along +Z: start (0, 0, 2), end anchor (0, 1, length), an optional
// mini-map return point and `portals` portals.
std::string Level(const std::string& name, int length, bool miniMap = false, int portals = 0) {
    // One loop fills both strings so that the names in the component's list match the child
    // objects. Each object starts with a comma because it follows the fixed MiniMap child in the
    // array.
    std::string portalList, portalObjects;
    for (int i = 0; i < portals; ++i) {
        portalList += std::string(i ? ", " : "") + "\"Portal" + std::to_string(i) + "\"";
        portalObjects +=
            ", {\"name\": \"Portal" + std::to_string(i) +
            "\", \"components\": [{\"type\": \"PortalEnviroment\", \"fields\": {\"isMiniMap\": true}}]}";
    }
    // The MiniMap child is written in either case; only the posMiniMap field, a name or null,
    // decides whether the level has a return point.
    return R"({"name": ")" + name + R"(", "components": [{"type": "LevelMapControl", "fields": {
        "posStart": "Level Start", "posEnd": "Level Finish", "posPosEndCheckPoint": "Skip", "posMiniMap": )" +
           (miniMap ? "\"MiniMap\"" : "null") + R"(, "portalEnviroment": [)" + portalList + R"(]}}],
      "children": [{"name": "Level Start", "transform": {"position": [0, 0, 2]}},
                   {"name": "Level Finish", "transform": {"position": [0, 1, )" +
           std::to_string(length) + R"(]}},
                   {"name": "Skip", "transform": {"position": [0, 1, 4]}},
                   {"name": "MiniMap", "transform": {"position": [3, 0, 6]}})" +
           portalObjects + "]}";
}

// The fixture content: every designed level and bonus map, a few mini maps and mode maps, with
// lengths that tell them apart.
std::map<std::string, std::string> FixtureLevels() {
    std::map<std::string, std::string> out;
    // Every fourth number gets no file, since those levels come from the bonus maps; a request for
    // such a normal map would find no template. Level n ends at z 20 + n, so N001 ends at 21.
    for (int n = 1; n <= 84; ++n)
        if (n % 4 != 0) out["Level/NormalLevel/" + Three(n) + "_v01"] = Level("N" + Three(n), 20 + n);
    // Each kind of map has its own hundred for lengths, so a bonus map, 201 to 207 long, can't
    // pass for a normal one in a position check.
    for (int n = 1; n <= 7; ++n)
        out["Level/LevelRnd/bonus/bonus_" + Three(n) + "_v01"] = Level("B" + Three(n), 200 + n);
    // Odd mini maps have a return point and even ones have none; each carries one portal.
    for (int n = 1; n <= 31; ++n)
        out["Level/MiniMap/" + Three(n) + "_v01"] = Level("M" + Three(n), 300 + n, n % 2 == 1, 1);
    for (int n = 1; n <= 8; ++n)
        out["Level/Racing/race_" + Three(n) + "_v01"] = Level("R" + Three(n), 400 + n);
    for (int n = 1; n <= 4; ++n)
        out["Level/Banana/Bananas_" + Three(n) + "_v01"] = Level("A" + Three(n), 500 + n);
    for (int n = 1; n <= 9; ++n)
        out["Level/SuperBonus/sbl_" + Three(n) + "_v01"] = Level("S" + Three(n), 600 + n);
    // Random pieces: the start piece turns right at its end, the middle one alone has portals
    // and a mini-map point, none has a trampoline; each has one checkpoint.
    const char* kPiece = R"({"name": "%N", "components": [{"type": "MiniLevel", "fields": {
        "posStart": "Level Start", "posEnd": "Level Finish", "posPosEndCheckPoint": "Skip", "posPosMiniMap": %M,
        "objectCheckPoints": ["Check"], "portalEnviroments": %P}}],
      "children": [{"name": "Level Start", "transform": {"position": [0, 0, 2]}},
                   {"name": "Level Finish", "transform": {"position": [0, 0, %L], "rotation": [0, %Y, 0]}},
                   {"name": "Skip", "transform": {"position": [0, 0, 5]}},
                   {"name": "MiniMap", "transform": {"position": [1, 0, 3]}},
                   {"name": "Check", "components": [{"type": "ObjectCheckPoint"}]},
                   {"name": "Portal", "components": [{"type": "PortalEnviroment"}]}]})";
    auto piece = [&](const std::string& name, int length, int yaw, bool middle) {
        std::string s = kPiece;
        auto put = [&s](const std::string& key, const std::string& v) {
            // Replaces the first match only, so each placeholder may stand just once in the piece
            // text. A key that is not found makes replace throw std::out_of_range.
            s.replace(s.find(key), key.size(), v);
        };
        put("%N", name);
        put("%M", middle ? "\"MiniMap\"" : "null");
        put("%P", middle ? "[\"Portal\"]" : "[]");
        put("%L", std::to_string(length));
        put("%Y", std::to_string(yaw));
        return s;
    };
    // Pieces are 10, 20 and 30 long for start, middle and end, and only the start piece turns, by
    // 90 degrees, so a piece joined at the wrong end or without the turn lands visibly elsewhere.
    for (int n = 1; n <= 3; ++n) {
        out["Level/LevelRnd/start/dif01_" + Three(n) + "_v01"] = piece("P" + Three(n), 10, 90, false);
        out["Level/LevelRnd/middle/dif03_" + Three(n) + "_v01"] = piece("Q" + Three(n), 20, 0, true);
        out["Level/LevelRnd/end/dif04_" + Three(n) + "_v01"] = piece("E" + Three(n), 30, 0, false);
    }
    return out;
}

std::string NameOf(const Ref<LevelMapControl>& level) {
    // An empty slot gives a readable mismatch in the test output and not a null dereference.
    return level ? level->gameObject().name : "none";
}

bool Locked(const FinishGate& gate) {
    // Both the ring and the collider object must be active; a gate with just one of them does not
    // count as locked.
    return gate.ring1->activeSelf() && gate.objBoxCollider->activeSelf();
}

}  // namespace

class LevelChainTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        content_ = testing_support::ContentFolder::InTemp("skyroll-chain", FixtureLevels());
        engine::Resources::SetRoot(content_->root().string());
        bags_ = GameObject::Create("DataRandomLevelManager")->AddComponent<game::DataRandomLevelManager>();
        bags_->Init();
        data_ = GameObject::Create("DataGameManager")->AddComponent<game::DataGameManager>();
        data_->Init();
        ball_ = MakeBall(Vec3(0, 50, 0));
        // Disabled: the scene start stays out of the way until a test asks for it.
        manager_ = GameObject::Create("GameManager")->AddComponent<GameManager>();
        manager_->setEnabled(false);
        manager_->objFinishGate = engine::TemplateRef("Prefabs/Gate");
        manager_->objCurrentGateMiniMap = engine::TemplateRef("Prefabs/GateMiniMap");
        manager_->objFinishGateMiniMap = engine::TemplateRef("Prefabs/FinishPortal");
        manager_->ballBehaviour = ball_;
    }
    void TearDown() override {
        // The base tear-down runs first, while the content folder object still exists; only then
        // is the folder let go.
        GameTest::TearDown();
        content_.reset();
    }

    // Changes the record in memory without saving it. The index counts from 0, so 84 is the first
    // one past the designed levels.
    void AtLevel(int index) { data_->DataGameplay()->LevelCurrent = index; }
    // Every piece, gate and portal of the course gone, as a mode switch leaves the slots.
    void ClearCourse() {
        // Goes over the addresses of the slots, so empty ones are skipped. Levels are removed
        // through their own CallDestroy, while gates and the finish portal are destroyed as plain
        // objects.
        for (auto* slot : {&M().previousLevel, &M().currentLevel, &M().nextLevel1})
            if (*slot) (*slot)->CallDestroy();
        for (auto* slot : {&M().previousGate, &M().currentGate, &M().nextGate1})
            if (*slot) engine::Object::Destroy((*slot)->gameObject());
        if (M().finishPortal) engine::Object::Destroy(M().finishPortal->gameObject());
        Frame();
    }
    GameManager& M() { return *manager_; }
    Vec3 PositionOf(const Ref<LevelMapControl>& l) { return l->transform().position(); }
    Vec3 PositionOf(const Ref<FinishGate>& g) { return g->transform().position(); }
    // A world anchor of a level.
    static Vec3 EndOf(const Ref<LevelMapControl>& l) { return l->posEnd->position(); }

    std::unique_ptr<testing_support::ContentFolder> content_;
    Ref<game::DataRandomLevelManager> bags_;
    Ref<game::DataGameManager> data_;
    Ref<game::BallBehaviour> ball_;
    Ref<GameManager> manager_;
};

TEST_F(LevelChainTest, EachIndexMakesItsTemplateEveryFourthABonusMap) {
    // When index + 1 divides by 4, the quotient picks the bonus map and wraps after seven: 27
    // gives 28 / 4 = 7 and B007, 31 gives 8 and so B001 again, 83 gives 21 and B007. Other indexes
    // give the normal map numbered index + 1.
    const std::map<int, std::string> cases = {{0, "N001"},  {2, "N003"},  {3, "B001"},  {7, "B002"},
                                              {27, "B007"}, {31, "B001"}, {82, "N083"}, {83, "B007"}};
    for (const auto& [index, name] : cases) {
        Ref<LevelMapControl> level = M().CreateLevel(index);
        EXPECT_EQ(NameOf(level), name) << "index " << index;
        if (level) level->CallDestroy();
    }
    // On a mini map it is always the drawn mini map, whatever the index.
    M().gameType = GameType::portal;
    // The drawn index also counts from 0, so 4 means M005. Index 3 is among the cases because it
    // would give a bonus map in the normal mode.
    M().idsRnd = 4;
    for (int index : {0, 3, 50}) {
        Ref<LevelMapControl> level = M().CreateLevel(index);
        EXPECT_EQ(NameOf(level), "M005") << "index " << index;
        if (level) level->CallDestroy();
    }
}

TEST_F(LevelChainTest, TheChainAtTheFirstLevel) {
    M().Init(false, false);
    // Index 0 has nothing before it, so the locked gate at the origin closes the course behind the
    // ball.
    EXPECT_FALSE(M().previousLevel);
    ASSERT_TRUE(M().previousGate && M().currentGate && M().nextGate1);
    ExpectNear(PositionOf(M().previousGate), Vec3(0, 0, 0), 1e-5f);
    EXPECT_TRUE(Locked(*M().previousGate));
    EXPECT_EQ(NameOf(M().currentLevel), "N001");
    // The level starts 2.5 past the origin gate. N001 is 21 long, so its end is at z 23.5 and its
    // gate, 2.5 short of that, at z 21.
    ExpectNear(PositionOf(M().currentLevel), Vec3(0, 0, 2.5f), 1e-5f);
    ExpectNear(PositionOf(M().currentGate), EndOf(M().currentLevel) - Vec3(0, 0, 2.5f), 1e-4f);
    EXPECT_FALSE(Locked(*M().currentGate));
    EXPECT_EQ(NameOf(M().nextLevel1), "N002");
    // The next level stands directly on the current end at z 23.5, with no extra gap. N002 is 22
    // long, so it ends at 45.5 and its gate is at 43.
    ExpectNear(PositionOf(M().nextLevel1), EndOf(M().currentLevel), 1e-4f);
    ExpectNear(PositionOf(M().nextGate1), EndOf(M().nextLevel1) - Vec3(0, 0, 2.5f), 1e-4f);
    EXPECT_FALSE(Locked(*M().nextGate1));
    for (const Ref<FinishGate>& g : {M().previousGate, M().currentGate, M().nextGate1})
        EXPECT_FALSE(g->col->enabled()) << "no trigger before Play";
    // The ball waits above the start, in the menu.
    ExpectNear(ball_->transform().position(), M().currentLevel->posStart->position() + Vec3(0, 0.5f, 0),
               1e-4f);
    EXPECT_EQ(game::Game::gameState(), game::GameState::ReadyToStart);
    // Init leaves the app in the menu; the run state is ready, but Play has not been pressed.
    EXPECT_EQ(game::Globals::appState(), game::AppState::menu);
}

TEST_F(LevelChainTest, PastTheDesignedLevelsTheChainComesFromTheStoredWindow) {
    AtLevel(84);
    game::DataGame& record = *data_->DataGameplay();
    // The list names a start, a middle and an end piece by index, so 0, 1, 2 gives P001, Q002 and
    // E003. The single number on the next line names a bonus map instead, and 2 gives B003.
    record.CurrentLevelRnd = StructMapRnd(std::vector<int>{0, 1, 2});
    record.NextLevelRnd = StructMapRnd(2);
    M().Init(false, false);
    EXPECT_EQ(NameOf(M().previousLevel), "B007") << "designed index 83";
    // With a previous level in the chain, that level takes the origin, and the 2.5 offset of the
    // first level does not apply.
    ExpectNear(PositionOf(M().previousLevel), Vec3(0), 1e-5f);
    ASSERT_TRUE(M().currentLevel);
    EXPECT_EQ(M().currentLevel->transform().GetChild(0).gameObject().name, "P001");
    EXPECT_EQ(M().currentLevel->transform().GetChild(1).gameObject().name, "Q002");
    EXPECT_EQ(M().currentLevel->transform().GetChild(2).gameObject().name, "E003");
    ExpectNear(PositionOf(M().currentLevel), EndOf(M().previousLevel), 1e-4f);
    EXPECT_EQ(NameOf(M().nextLevel1), "B003");
}

TEST_F(LevelChainTest, AComposedLevelJoinsItsPiecesAndTakesTheirAnchorsAndLists) {
    // Calling CreateNewLevel directly leaves the composed root at the origin, so the piece
    // positions below can be read as world coordinates.
    Ref<LevelMapControl> level = M().CreateNewLevel(StructMapRnd(std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(level);
    auto piece = [&](int i) {
        return level->transform().GetChild(i).gameObject().GetComponent<game::MiniLevel>();
    };
    const Ref<game::MiniLevel> p = piece(0), q = piece(1), r = piece(2);
    ExpectNear(level->transform().position(), Vec3(0), 1e-6f);
    ExpectNear(p->transform().position(), Vec3(0), 1e-6f);
    // The middle piece stands on the start piece's end, turned right with it, the end piece on
    // the middle piece's end.
    ExpectNear(q->transform().position(), Vec3(0, 0, 10), 1e-4f);
    // The start piece is 10 long and ends with a right turn, so the middle one faces +X. It is 20
    // long, which puts the end piece at (20, 0, 10).
    ExpectNear(q->transform().forward(), Vec3(1, 0, 0), 1e-4f);
    ExpectNear(r->transform().position(), Vec3(20, 0, 10), 1e-4f);
    // The start anchor comes from the first piece, the end and the skip point from the last, and
    // the return point from the middle one, the only piece that has it.
    EXPECT_EQ(level->posStart, p->posStart);
    EXPECT_EQ(level->posEnd, r->posEnd);
    EXPECT_EQ(level->posPosEndCheckPoint, r->posPosEndCheckPoint);
    EXPECT_EQ(level->posMiniMap, q->posPosMiniMap);
    ASSERT_TRUE(level->objectCheckPoints);
    // The lists are joined in course order: start, middle, end.
    EXPECT_EQ(*level->objectCheckPoints,
              (std::vector<Ref<game::ObjectCheckPoint>>{
                  (*p->objectCheckPoints)[0], (*q->objectCheckPoints)[0], (*r->objectCheckPoints)[0]}));
    // A missing list is told apart from an empty one: where no piece brings a list, the level's
    // own stays unset.
    EXPECT_FALSE(level->trampolines) << "a kind none of the pieces has stays absent";
    EXPECT_FALSE(level->hammerControls);
    ASSERT_TRUE(level->portalEnviroment);
    EXPECT_EQ(*level->portalEnviroment, *q->portalEnviroments) << "the middle piece's portals only";

    level->CallDestroy();
    // These references read as false once their objects are destroyed, which shows that the pieces
    // went together with the root.
    EXPECT_FALSE(p) << "the root takes its pieces";
    EXPECT_FALSE(q);
    EXPECT_FALSE(r);

    EXPECT_FALSE(M().CreateNewLevel(StructMapRnd())) << "neither pieces nor a bonus map";
}

TEST_F(LevelChainTest, TheShiftAfterAWonLevelKeepsThePiecesWhereTheyStand) {
    struct Case {
        int from;
        std::string newNext;
    };
    // 82 -> 83: the new next level is the stored NextLevelRnd; 81 -> 82: designed index 83.
    for (const Case& c : {Case{82, "B005"}, Case{81, "B007"}}) {
        SCOPED_TRACE(c.from);
        AtLevel(c.from);
        M().Init(false, false);
        // References and positions are taken before the shift because the slots are reassigned by
        // it. Comparing them afterwards shows that the same objects moved one slot back without
        // being rebuilt or moved in the world.
        const Ref<LevelMapControl> current = M().currentLevel, next = M().nextLevel1;
        const Ref<FinishGate> passed = M().currentGate, ahead = M().nextGate1;
        const Vec3 currentAt = PositionOf(current), nextAt = PositionOf(next), passedAt = PositionOf(passed);
        const Ref<LevelMapControl> oldPrevious = M().previousLevel;
        const Ref<FinishGate> oldGate = M().previousGate;

        data_->NextLevel(M().countLevelNormal);
        // Set after NextLevel, so this is the value CallReShow finds. From 82 the next index is
        // 84, past the designed levels, and 4 gives B005; from 81 it is 83, still designed, and
        // the stored number is not used.
        data_->DataGameplay()->NextLevelRnd = StructMapRnd(4);
        M().CallReShow();

        // What was the previous level and gate is destroyed in the same call, with no frame needed
        // in between.
        EXPECT_FALSE(oldPrevious);
        EXPECT_FALSE(oldGate);
        EXPECT_EQ(M().previousLevel, current);
        EXPECT_EQ(M().currentLevel, next);
        EXPECT_EQ(M().previousGate, passed);
        EXPECT_EQ(M().currentGate, ahead);
        // The gate the ball has just passed is locked, which closes the way back into the won
        // level.
        EXPECT_TRUE(Locked(*passed));
        ExpectNear(PositionOf(current), currentAt, 1e-5f);
        ExpectNear(PositionOf(next), nextAt, 1e-5f);
        ExpectNear(PositionOf(passed), passedAt, 1e-5f);
        EXPECT_EQ(NameOf(M().nextLevel1), c.newNext);
        ExpectNear(PositionOf(M().nextLevel1), EndOf(next), 1e-4f);
        ASSERT_TRUE(M().nextGate1);
        ExpectNear(PositionOf(M().nextGate1), EndOf(M().nextLevel1) - Vec3(0, 0, 2.5f), 1e-3f);
        ExpectNear(ball_->transform().position(), next->posStart->position() + Vec3(0, 0.5f, 0), 1e-4f);
        EXPECT_EQ(game::Game::gameState(), game::GameState::ReadyToStart);

        ClearCourse();
    }
}

TEST_F(LevelChainTest, ThePreloadLoadsTheNextTemplateAndTheCacheKeepsIt) {
    // At index 6 the preload fetches the template of index 7, the second bonus map.
    AtLevel(6);
    M().LoadNextLevel();
    // With the file gone, the cached template still makes level 8 until unused assets go.
    content_->Write("Level/LevelRnd/bonus/bonus_002_v01", "");
    // The file is empty by now, so a level can come only from the template cached by the preload.
    Ref<LevelMapControl> level = M().CreateLevel(7);
    EXPECT_EQ(NameOf(level), "B002");
    level->CallDestroy();
    Frame();
    // The level made from the template has been destroyed, so nothing uses it and it is dropped.
    // The next CreateLevel has to read the emptied file, returns nothing and logs the path.
    engine::Resources::UnloadUnusedAssets();
    EXPECT_FALSE(M().CreateLevel(7));
    EXPECT_TRUE(log_.ContainsSubstring("GameManager: no level template Level/LevelRnd/bonus/bonus_002_v01"));
}

TEST_F(LevelChainTest, ARandomDesignedLevelIsNeverABonusLevel) {
    M().gameType = GameType::rnd_level;
    // Seeds whose first draw below 84 is 3, 83 and 4.
    auto seedFor = [](int draw) {
        // Tries seeds from 1 upwards until the first draw is the wanted one. The loop has no
        // limit, so a draw outside 0 to 83 would keep it running for ever.
        for (unsigned s = 1;; ++s) {
            engine::math::Random::Seed(s);
            if (engine::math::Random::Range(0, 84) == draw) return s;
        }
    };
    // Draws 3 and 83 are the fourth and eighty-fourth levels, which are bonus levels, so the index
    // steps back by one to 2 and 82. Draw 4 is the fifth level and stays.
    const std::map<int, int> cases = {{3, 2}, {83, 82}, {4, 4}};
    for (const auto& [draw, index] : cases) {
        // Seeding again is needed because the search has already used the first draw of that seed;
        // Init must be the one to take it.
        engine::math::Random::Seed(seedFor(draw));
        M().Init(false, false);
        EXPECT_EQ(M().idsRnd, index) << "draw " << draw;
        EXPECT_EQ(NameOf(M().currentLevel), "N" + Three(index + 1));
        ClearCourse();
    }
}

TEST_F(LevelChainTest, EachModeBuildsItsOwnCourse) {
    struct Case {
        GameType mode;
        char map;  // first letter of the map's name
        bool gates;
    };
    for (const Case& c : {Case{GameType::racing, 'R', true}, Case{GameType::super_bonus, 'S', true},
                          Case{GameType::rnd_level, 'N', true}, Case{GameType::banana, 'A', false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        M().gameType = c.mode;
        M().Init(false, false);
        ASSERT_TRUE(M().currentLevel);
        // The map within a mode is not fixed here, so only the first letter of its name, which
        // stands for the kind, is compared.
        EXPECT_EQ(M().currentLevel->gameObject().name[0], c.map);
        // These modes build a single level, so the slots before and after it stay empty, and so
        // does the finish portal of the mini maps.
        EXPECT_FALSE(M().previousLevel || M().nextLevel1 || M().nextGate1 || M().finishPortal);
        if (c.gates) {
            ASSERT_TRUE(M().previousGate && M().currentGate);
            ExpectNear(PositionOf(M().previousGate), Vec3(0), 1e-6f);
            EXPECT_TRUE(Locked(*M().previousGate));
            EXPECT_FALSE(Locked(*M().currentGate));
            ExpectNear(PositionOf(M().currentLevel), Vec3(0, 0, 2.5f), 1e-5f);
        } else {
            // Without gates the banana course needs no room for one and starts at the origin, not
            // 2.5 further on.
            EXPECT_FALSE(M().previousGate || M().currentGate);
            ExpectNear(PositionOf(M().currentLevel), Vec3(0), 1e-6f);
        }
        ClearCourse();
    }

    // A mini map: the mini-map gate locked at the origin and the finish portal at its end.
    M().gameType = GameType::portal;
    M().Init(false, false);
    ASSERT_TRUE(M().previousGate && M().finishPortal && M().currentLevel);
    EXPECT_EQ(M().previousGate->gameObject().name, "GateMiniMap");
    EXPECT_TRUE(Locked(*M().previousGate));
    EXPECT_EQ(NameOf(M().currentLevel), "M" + Three(M().idsRnd + 1));
    // The finish portal stands 2.5 before the end, where the other courses have their gate, and so
    // the current gate slot stays empty.
    ExpectNear(M().finishPortal->transform().position(), EndOf(M().currentLevel) - Vec3(0, 0, 2.5f), 1e-4f);
    EXPECT_FALSE(M().currentGate);
}

TEST_F(LevelChainTest, ChallengeBuildsNothingAndStillEntersTheMenu) {
    M().gameType = GameType::challenge;
    // Even with both flags set, this mode leaves the slots empty, but Init still has to reach
    // ReadyToStart.
    M().Init(true, true);
    EXPECT_FALSE(M().currentLevel || M().previousGate || M().currentGate);
    EXPECT_EQ(game::Game::gameState(), game::GameState::ReadyToStart);
}

TEST_F(LevelChainTest, BackFromAMiniMapTheBallGlidesToTheReturnPointAndTheLevelsPortalsGo) {
    // Without a return point the ball glides above the level's start.
    for (bool withPoint : {true, false}) {
        SCOPED_TRACE(withPoint);
        content_->Write("Level/NormalLevel/001_v01", Level("N001", 21, withPoint, 2));
        // The next level gets a portal with the same name, Portal0, so that a removal reaching
        // beyond the current level would show.
        content_->Write("Level/NormalLevel/002_v01", Level("N002", 22, false, 1));
        // Drops the cached templates so that Init reads the files just rewritten. Without this the
        // second pass could still use the level with a return point from the first.
        engine::Resources::UnloadUnusedAssets();
        log_.Clear();
        M().Init(false, true);
        // 0.6 s is enough for the glide to end.
        RunUntil(engine::Time::time() + 0.6f);
        const auto& target = withPoint ? M().currentLevel->posMiniMap : M().currentLevel->posStart;
        // Over the point (released at the end of the glide, it falls: the fixture has no floor).
        const Vec3 at = ball_->transform().position(), want = target->position();
        EXPECT_NEAR(at.x, want.x, 1e-4f);
        EXPECT_NEAR(at.z, want.z, 1e-4f);
        // The ball also keeps the anchor itself as its spawn transform, so it is tied to the
        // return point or, without one, to the level's start.
        EXPECT_EQ(ball_->spawnTrs, target);
        // Only the current level's two portals are removed, not the next level's.
        EXPECT_EQ(M().currentLevel->transform().Find("Portal0"), nullptr);
        EXPECT_EQ(M().currentLevel->transform().Find("Portal1"), nullptr);
        EXPECT_NE(M().nextLevel1->transform().Find("Portal0"), nullptr);
        ClearCourse();
    }
}

TEST_F(LevelChainTest, AMissingTemplateIsLoggedAndWhatWouldStandOnItIsNotBuilt) {
    // An emptied file counts as a missing template.
    content_->Write("Level/NormalLevel/002_v01", "");
    M().Init(false, false);
    EXPECT_TRUE(log_.ContainsSubstring("GameManager: no level template Level/NormalLevel/002_v01"));
    EXPECT_EQ(NameOf(M().currentLevel), "N001");
    EXPECT_TRUE(M().currentGate);
    EXPECT_FALSE(M().nextLevel1);
    // The gate is placed from the end of the next level, so without that level it has no place and
    // is left out, while the current level and its gate stand as usual.
    EXPECT_FALSE(M().nextGate1);
    EXPECT_EQ(game::Game::gameState(), game::GameState::ReadyToStart);
}

TEST_F(LevelChainTest, SnowFallsOverTheChainInTheSnowyWorldsOnly) {
    auto worlds = GameObject::Create("DataWorldmapManager")->AddComponent<game::DataWorldmapManager>();
    worlds->baseWorldmaps.resize(8);
    // Ids are set to match the positions, so SelectWorldmap(5) refers to the entry at position 5.
    for (int i = 0; i < 8; ++i) worlds->baseWorldmaps[static_cast<size_t>(i)].id = i;
    worlds->Init();
    for (int i = 0; i < 2; ++i) {
        auto snow = GameObject::Create("Snow" + std::to_string(i));
        // Both systems start inactive, so the first case proves that ChangeSnow switches them on.
        snow->SetActive(false);
        M().parSnow.push_back(snow->AddComponent<engine::ParticleSystem>());
    }
    // A level in the middle of the designed ones fills all three gate slots, which gives the two
    // stretches that the two snow systems cover.
    AtLevel(5);
    M().Init(false, false);
    const Vec3 a = PositionOf(M().previousGate), b = PositionOf(M().currentGate),
               c = PositionOf(M().nextGate1);
    struct Case {
        GameType mode;
        int world;
        bool on;
    };
    // Worlds 1 and 5 have snow and world 2 does not; the last case takes snowy world 1 again in
    // another mode, where the snow must go off.
    for (const Case& k : {Case{GameType::normal, 1, true}, Case{GameType::normal, 5, true},
                          Case{GameType::normal, 2, false}, Case{GameType::racing, 1, false}}) {
        SCOPED_TRACE(k.world);
        worlds->SelectWorldmap(k.world);
        M().gameType = k.mode;
        M().ChangeSnow();
        for (const auto& snow : M().parSnow) EXPECT_EQ(snow->gameObject().activeSelf(), k.on);
        if (k.mode != GameType::normal) continue;
        // Placed whether shown or not: 20 above the gate, half the stretch on, as deep as it.
        const float d1 = glm::distance(a, b), d2 = glm::distance(b, c);
        ExpectNear(M().parSnow[0]->transform().position(), a + Vec3(0, 20, d1 / 2), 1e-4f);
        ExpectNear(M().parSnow[1]->transform().position(), b + Vec3(0, 20, d2 / 2), 1e-4f);
        EXPECT_FLOAT_EQ(M().parSnow[0]->shapeScale.z, d1);
        EXPECT_FLOAT_EQ(M().parSnow[1]->shapeScale.z, d2);
        EXPECT_FLOAT_EQ(M().parSnow[0]->shapeScale.x, 1.0f) << "width kept";
    }
}

TEST_F(LevelChainTest, TheLevelJumpTakesOnlyLevelIndexesFrom0To9999) {
    auto canvas = GameObject::Create("Canvas");
    auto ui = canvas->AddComponent<game::UIControl>();
    auto home = GameObject::Create("Home", &canvas->transform(), std::make_unique<engine::RectTransform>());
    ui->menuUI = home->AddComponent<game::MenuUI>();
    auto label = GameObject::Create("Label", &home->transform(), std::make_unique<engine::RectTransform>())
                     ->AddComponent<engine::Text>();
    // The menu label is wired up because a successful jump also rewrites the level text, which is
    // checked at the end.
    ui->menuUI->txtLevel = label;
    auto panel = GameObject::Create("LevelJump");
    auto jump = panel->AddComponent<game::TestMaps>();
    jump->input = GameObject::Create("Input", &panel->transform(), std::make_unique<engine::RectTransform>())
                      ->AddComponent<engine::InputField>();
    M().Init(false, false);

    // The whole text must be a number in range: letters, a negative value, the first value above
    // the limit, nothing at all and a trailing space are each refused.
    for (const char* bad : {"abc", "-1", "10000", "", "12 "}) {
        SCOPED_TRACE(bad);
        const Ref<LevelMapControl> before = M().currentLevel;
        jump->input->setText(bad);
        jump->SetTest();
        // A refused entry leaves both the built level and the stored index as they were.
        EXPECT_EQ(M().currentLevel, before);
        EXPECT_EQ(data_->CurrentLevel(), 0);
    }

    jump->input->setText("12");
    jump->SetTest();
    EXPECT_EQ(data_->CurrentLevel(), 12);
    // Saved: a new start of the manager reads it back.
    game::DataGame stored;
    // Reads the saved record into a fresh object, so the checks below do not depend on what the
    // manager holds in memory. ASSERT is used because they mean nothing if the read fails.
    ASSERT_EQ(game::SavedRecord::Load("data_game", stored, true), game::SavedRecord::Outcome::Read);
    EXPECT_EQ(stored.LevelCurrent, 12);
    EXPECT_EQ(stored.LevelUnlock, 12);
    // The typed number is an index from 0, so 12 builds N013 and shows LEVEL 13. The level before
    // it has index 11, and 12 / 4 = 3 gives B003.
    EXPECT_EQ(NameOf(M().currentLevel), "N013");
    EXPECT_EQ(NameOf(M().previousLevel), "B003");
    EXPECT_EQ(label->text(), "LEVEL 13");
}
