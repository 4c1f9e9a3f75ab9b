// Play modes on fixture content, behind a real loading overlay: a switch from the home screen, the
// banana clock, the returns to the normal chain, the out-of-lives restart and the quit from pause.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/TemplateRef.h"
#include "engine/physics/Collider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/DataGameManager.h"
#include "game/core/DataRandomLevelManager.h"
#include "game/core/FinishGate.h"
#include "game/core/FinishPortal.h"
#include "game/core/Game.h"
#include "game/core/GameManager.h"
#include "game/core/LevelMapControl.h"
#include "game/core/LoadingUI.h"
#include "game/play/BallBehaviourCustom.h"
#include "game/play/BananaModeMananger.h"
#include "game/play/RacingControl.h"
#include "game/screens/GameplayUI.h"
#include "game/screens/IngameUI.h"
#include "game/screens/MenuUI.h"
#include "game/screens/UIControl.h"
#include "tests/game/GameFixture.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/RivalRecordings.h"
#include "tests/support/VectorExpect.h"

using engine::GameObject;
using engine::Ref;
using game::FinishGate;
using game::GameManager;
using game::GameType;
using game::LevelMapControl;
using game::StructMapRnd;

namespace {

// Pads with zeros to three digits: 7 gives "007" and 84 gives "084". Taking the smaller of 3 and
// the length keeps the unsigned subtraction from wrapping for longer numbers, which come back
// unpadded.
std::string Three(int n) {
    std::string s = std::to_string(n);
    return std::string(3 - std::min<size_t>(3, s.size()), '0') + s;
}

// A straight piece named `name`: start (0, 0, 2), end anchor (0, 0, length), a floor under it and
// one coin at z 6.
std::string Level(const std::string& name, int length) {
    // The floor is centred at half the length and scaled by the full length, so 40 gives a centre
    // at z 20. The half is an integer division, so use even lengths.
    const std::string l = std::to_string(length);
    return R"({"name": ")" + name + R"(", "components": [{"type": "LevelMapControl", "fields": {
        "posStart": "Level Start", "posEnd": "Level Finish", "posPosEndCheckPoint": "Skip"}}],
      "children": [{"name": "Level Start", "transform": {"position": [0, 0, 2]}},
                   {"name": "Floor", "template": "Prefabs/Platform",
                    "transform": {"position": [0, 0, )" +
           std::to_string(length / 2) + R"(], "scale": [8, 1, )" + l + R"(]}},
                   {"name": "Coin", "template": "Prefabs/Coin", "transform": {"position": [0, 0, 6]}},
                   {"name": "Skip", "transform": {"position": [0, 0, 4]}},
                   {"name": "Level Finish", "transform": {"position": [0, 0, )" +
           l + "]}}]}";
}

// Designed levels and bonus maps, a few mini maps and one map per mode, told apart by name.
std::map<std::string, std::string> FixtureLevels() {
    std::map<std::string, std::string> out;
    // Multiples of four get no file, which leaves 63 designed levels; a test must not ask for one
    // of the missing numbers.
    for (int n = 1; n <= 84; ++n)
        if (n % 4 != 0) out["Level/NormalLevel/" + Three(n) + "_v01"] = Level("N" + Three(n), 40);
    for (int n = 1; n <= 7; ++n)
        out["Level/LevelRnd/bonus/bonus_" + Three(n) + "_v01"] = Level("B" + Three(n), 40);
    for (int n = 1; n <= 3; ++n) out["Level/MiniMap/" + Three(n) + "_v01"] = Level("M" + Three(n), 40);
    // The first letter of a piece's name tells its kind, so a test can see from NameOf alone which
    // folder a level was loaded from.
    out["Level/Racing/race_001_v01"] = Level("R001", 40);
    out["Level/Banana/Bananas_001_v01"] = Level("A001", 40);
    out["Level/SuperBonus/sbl_001_v01"] = Level("S001", 40);
    return out;
}

// An empty or destroyed reference gives "none", so a failed comparison prints a readable name and
// nothing is dereferenced.
std::string NameOf(const Ref<LevelMapControl>& level) {
    return level ? level->gameObject().name : "none";
}

}  // namespace

// Tests start the normal chain with StartAt, enter or leave a mode through the interface, and step
// to times counted from Mark. The overlay sets those times: its first action runs at 0.3 s with
// the screen covered, and it is hidden at 3.6 s. References taken before a switch then show which
// pieces were destroyed and which were kept.
class PlayModesTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        content_ = testing_support::ContentFolder::InTemp("skyroll-modes", FixtureLevels());
        // The resource root is moved to the fixture folder before any manager is initialised, so
        // level paths lead to the small pieces above.
        engine::Resources::SetRoot(content_->root().string());
        GameObject::Create("DataRandomLevelManager")->AddComponent<game::DataRandomLevelManager>()->Init();
        data_ = GameObject::Create("DataGameManager")->AddComponent<game::DataGameManager>();
        data_->Init();
        // The ball begins at height 50, far from any course, so finding it later just above a
        // start point proves that it was placed there.
        ball_ = MakeBall(Vec3(0, 50, 0));
        MakeCamera(Ref<GameObject>(ball_->gameObject()));
        GameObject::Create("_GAME_")->AddComponent<game::Game>();

        // The UI root with the home screen, the in-play screen and its display, and the overlay.
        auto canvas = GameObject::Create("Canvas");
        ui_ = canvas->AddComponent<game::UIControl>();
        ui_->menuUI = GameObject::Create("Home", &canvas->transform())->AddComponent<game::MenuUI>();
        // The in-play screen and the overlay begin inactive; a test that finds either of them
        // active knows that a switch has shown it.
        auto ingame = GameObject::CreateInactive("Ingame", &canvas->transform());
        ui_->ingameUI = ingame->AddComponent<game::IngameUI>();
        auto display = GameObject::Create("Gameplay", &ingame->transform());
        ui_->gameplayUI = display->AddComponent<game::GameplayUI>();
        ui_->gameplayUI->txtTimerBanana = GameObject::Create("TxtTimerBanana", &display->transform(),
                                                             std::make_unique<engine::RectTransform>())
                                              ->AddComponent<engine::Text>();
        ui_->gameplayUI->sliderTimerBanana = GameObject::Create("SliderTimerBanana", &display->transform(),
                                                                std::make_unique<engine::RectTransform>())
                                                 ->AddComponent<engine::Slider>();
        auto overlay = GameObject::CreateInactive("Loading", &canvas->transform());
        ui_->loadingUI = overlay->AddComponent<game::LoadingUI>();
        ui_->loadingUI->canvasGroup = overlay->AddComponent<engine::CanvasGroup>();

        manager_ = GameObject::Create("GameManager")->AddComponent<GameManager>();
        // Disabled before its first frame, so the scene start waits until StartAt has written the
        // level record and enables it.
        manager_->setEnabled(false);
        manager_->objFinishGate = engine::TemplateRef("Prefabs/Gate");
        manager_->objCurrentGateMiniMap = engine::TemplateRef("Prefabs/GateMiniMap");
        manager_->objFinishGateMiniMap = engine::TemplateRef("Prefabs/FinishPortal");
        manager_->ballBehaviour = ball_;
        manager_->ballGiro = game::BallGiro::GetInstance();
        manager_->orbitCamera = game::OrbitCamera::GetInstance();
        manager_->racingControl = GameObject::Create("RacingControl")->AddComponent<game::RacingControl>();
        manager_->bananaModeMananger =
            GameObject::Create("BananaModeMananger")->AddComponent<game::BananaModeMananger>();
        // One rival in each mode, replaying a recording well longer than the tests play.
        testing_support::WriteRecording(content_->root(), "Recordings/Test/rival",
                                        testing_support::PathRecording({{0, 0.5f, 2}, {0, 0.5f, 40}}, 4000));
        // Both modes get a list with a single map and a single rival, so the chosen map is index 0
        // and one rival is expected.
        for (auto* maps : {&manager_->racingControl->listMaps, &manager_->bananaModeMananger->listMaps})
            *maps = {game::ListMap{{"Recordings/Test/rival"}}};
        manager_->racingControl->objBallRace = manager_->bananaModeMananger->objBallRace =
            engine::TemplateRef("Prefabs/RivalBall");
        // These counts must agree with the files written by FixtureLevels, or a mode could pick a
        // map number that has no file.
        manager_->countRacingLevel = manager_->countBananaLevel = manager_->countSuperBonusMap = 1;
        manager_->countMiniMaps = 3;
    }
    void TearDown() override {
        // The base class tears down first, so the fixture folder is still there while the scene
        // goes.
        GameTest::TearDown();
        content_.reset();
    }

    // The normal chain at level index `index` with the home screen: the scene start the first
    // time, after that the course is cleared and built again.
    void StartAt(int index) {
        game::DataGame& record = *data_->DataGameplay();
        // The index counts from 0, so index 10 is level 11. The random level numbers below also
        // count from 0: the current one, 4, leads to bonus map 5.
        record.LevelCurrent = index;
        record.PreviousLevelRnd = StructMapRnd(0);
        record.CurrentLevelRnd = StructMapRnd(4);
        record.NextLevelRnd = StructMapRnd(5);
        // The manager is still disabled on the first call in a test, so enabling it and running
        // one frame gives the real scene start. Later calls in the same test take the path below.
        if (!manager_->enabled()) {
            manager_->setEnabled(true);
            Frame();
            return;
        }
        // The loops go over the addresses of the slots and skip the empty ones, as a chain need
        // not fill all of them.
        for (auto* slot : {&M().previousLevel, &M().currentLevel, &M().nextLevel1})
            if (*slot) (*slot)->CallDestroy();
        for (auto* slot : {&M().previousGate, &M().currentGate, &M().nextGate1})
            if (*slot) engine::Object::Destroy((*slot)->gameObject());
        // Set back before Init, because an earlier case may have left the manager in another mode.
        M().gameType = GameType::normal;
        M().Init(true, false);
        Frame();
    }
    // From now on, times are counted from here.
    void Mark() { t0_ = engine::Time::time(); }
    void At(float t) { RunUntil(t0_ + t); }
    // A mode entered from the home screen and played from 3.6 s on; returns a little after, once the
    // overlay has surely gone.
    void Enter(const std::function<void()>& entry) {
        // The entry runs before the time is marked, so 3.7 s is counted from the press and lies
        // 0.1 s past the overlay's end.
        entry();
        Mark();
        At(3.7f);
    }
    bool Overlay() const { return ui_->loadingUI->gameObject().activeSelf(); }
    bool Home() const { return ui_->menuUI->gameObject().activeSelf(); }
    GameManager& M() { return *manager_; }

    std::unique_ptr<testing_support::ContentFolder> content_;
    Ref<game::DataGameManager> data_;
    Ref<game::BallBehaviour> ball_;
    Ref<game::UIControl> ui_;
    Ref<GameManager> manager_;
    // The start of the current count; each Mark replaces it, so times given to At are not totals
    // over a test.
    float t0_ = 0;
};

TEST_F(PlayModesTest, ARaceFromTheHomeScreenIsBuiltBehindTheCurtainAndPlayedWhenItLifts) {
    StartAt(0);
    // References are kept to the old pieces themselves, because the manager's members will point
    // to the new ones after the switch.
    const Ref<LevelMapControl> current = M().currentLevel, next = M().nextLevel1;
    const Ref<FinishGate> first = M().previousGate, gate = M().currentGate, last = M().nextGate1;
    ASSERT_TRUE(current && next && first && gate && last);
    log_.Clear();

    ui_->PlayRace();
    Mark();
    // 0.2875 s is one frame of 0.0125 s short of 0.3 s, so this pair of times fixes the exact
    // frame in which the course is exchanged.
    At(0.2875f);
    EXPECT_TRUE(current && next && gate) << "the chain stands until the screen is covered";
    EXPECT_TRUE(Home());
    At(0.3f);
    // A reference to a destroyed object tests false, so the whole expression is false only if all
    // five are gone.
    EXPECT_FALSE(current || next || first || gate || last) << "the old chain is gone";
    EXPECT_FALSE(Home());
    EXPECT_EQ(M().gameType, GameType::racing);
    EXPECT_EQ(NameOf(M().currentLevel), "R001");
    ASSERT_TRUE(M().previousGate && M().currentGate);
    // The ball stands half a unit above the start anchor; the same offset is checked after each
    // placement in these tests.
    ExpectNear(ball_->transform().position(), M().currentLevel->posStart->position() + Vec3(0, 0.5f, 0),
               1e-4f);
    // The game is ready while the app state is still menu, which keeps the run from starting
    // behind the overlay.
    EXPECT_EQ(game::Game::gameState(), game::GameState::ReadyToStart);
    EXPECT_EQ(game::Globals::appState(), game::AppState::menu);
    const auto& rivals = M().racingControl->BallBehaviourCustoms();
    ASSERT_EQ(rivals.size(), 1u) << "the race's rivals stand at the start";
    const Ref<game::BallBehaviourCustom> rival = rivals[0];
    EXPECT_EQ(M().racingControl->indexMap, 0);

    // Again one frame early: the rivals stand at the start but must not move before the overlay
    // has lifted.
    At(3.5875f);
    EXPECT_EQ(game::Globals::appState(), game::AppState::menu);
    EXPECT_FALSE(rival->isPlaying);
    At(3.6f);
    EXPECT_FALSE(Overlay());
    EXPECT_TRUE(ui_->ingameUI->gameObject().activeSelf());
    EXPECT_EQ(game::Globals::appState(), game::AppState::game);
    EXPECT_TRUE(M().currentGate->col->enabled()) << "the race's gate is armed";
    EXPECT_TRUE(rival->isPlaying) << "the rivals start with the player";
    EXPECT_FALSE(Home());
    EXPECT_EQ(static_cast<int>(log_.Count("MenuUI.Appear(true)")), 0)
        << "the home screen never opened in between";
}

TEST_F(PlayModesTest, TheBananaClockRunsFromTheFirstActionAndEndsTheRunOnceAtZero) {
    StartAt(0);
    // An odd remainder, so the 30 found after the entry must have been set by the entry itself.
    M().timeBanana = 7.0f;
    log_.Clear();
    ui_->PlayBananaMode();
    Mark();
    EXPECT_EQ(M().timeBanana, 30.0f);
    // The clock is filled at once but not yet running; it is started with the course at 0.3 s.
    EXPECT_FALSE(M().isCooldownTimeBanana);
    At(0.3f);
    EXPECT_EQ(M().gameType, GameType::banana);
    EXPECT_EQ(NameOf(M().currentLevel), "A001");
    EXPECT_TRUE(M().isCooldownTimeBanana);
    At(3.6f);
    ASSERT_EQ(M().bananaModeMananger->BallBehaviourCustoms().size(), 1u);
    EXPECT_TRUE(M().bananaModeMananger->BallBehaviourCustoms()[0]->isPlaying);
    // What the player has left when play starts.
    EXPECT_NEAR(M().timeBanana, 26.7f, 0.02f);
    // The clock has run behind the overlay from 0.3 s to 3.6 s, so 30 - 3.3 = 26.7 s are left when
    // play begins. The display shows the same number.
    EXPECT_NEAR(std::stof(ui_->gameplayUI->txtTimerBanana->text()), 26.7f, 0.02f);

    // Started at 0.3 s with 30 s on it, the clock is due at 30.3 s. The checks stand two frames
    // before and one frame after that.
    At(30.275f);
    EXPECT_EQ(static_cast<int>(log_.Count("UIControl.CallEndGame()")), 0);
    EXPECT_GT(M().timeBanana, 0.0f);
    At(30.3125f);
    EXPECT_EQ(static_cast<int>(log_.Count("UIControl.CallEndGame()")), 1);
    // The time stops at exactly zero and does not go below it, which also gives the clean "00.00"
    // on the display.
    EXPECT_EQ(M().timeBanana, 0.0f);
    EXPECT_FALSE(M().isCooldownTimeBanana);
    EXPECT_EQ(ui_->gameplayUI->txtTimerBanana->text(), "00.00");
    EXPECT_EQ(ui_->gameplayUI->sliderTimerBanana->value(), 0.0f);
    EXPECT_FALSE(ball_->isPlaying) << "the ball's banana end";
    At(32.0f);
    EXPECT_EQ(static_cast<int>(log_.Count("UIControl.CallEndGame()")), 1) << "ends once";
}

TEST_F(PlayModesTest, EachReturnIsNormalAtOnceAndRebuildsTheChainBehindTheCurtain) {
    struct Case {
        const char* name;
        std::function<void(game::UIControl&)> entry;
        // A pointer to a member function, called on the manager further down; it also tells which
        // case is the banana one.
        void (GameManager::*back)();
        // The mode's rivals, if it has any.
        std::function<size_t(GameManager&)> rivals;
    };
    const auto raceRivals = [](GameManager& m) { return m.racingControl->BallBehaviourCustoms().size(); };
    const auto bananaRivals = [](GameManager& m) {
        return m.bananaModeMananger->BallBehaviourCustoms().size();
    };
    // The random map and the mini map share one return. A nullptr in the last column makes an
    // empty function, which the loop tests before calling it.
    const Case cases[] = {
        {"race", [](game::UIControl& u) { u.PlayRace(); }, &GameManager::CallBackFromRace, raceRivals},
        {"banana", [](game::UIControl& u) { u.PlayBananaMode(); }, &GameManager::CallBackFromBanana,
         bananaRivals},
        {"super bonus", [](game::UIControl& u) { u.PlaySuperBonus(); }, &GameManager::CallBackFromSuperBonus,
         nullptr},
        {"random map", [](game::UIControl& u) { u.PlayRndMap(); }, &GameManager::CallBackFromRndMap, nullptr},
        {"mini map", [](game::UIControl& u) { u.PlayMiniMap(); }, &GameManager::CallBackFromRndMap, nullptr},
    };
    // Index 1 has a level on either side, so the rebuilt chain can be checked in three places:
    // N001, N002 and N003.
    StartAt(1);
    // Checked a frame either side of the overlay's times: late in a run the scaled clock and the
    // tweens' own elapsed time may part by a frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter([&] { c.entry(*ui_); });
        // Without this check, a failed entry would let the return appear to work from a game that
        // was normal all along.
        ASSERT_NE(M().gameType, GameType::normal);
        const Ref<LevelMapControl> played = M().currentLevel;
        const Ref<FinishGate> entry = M().previousGate;
        ASSERT_TRUE(played);
        // Four bananas show which returns clear the count: the banana mode's own does, the others
        // leave it at 4.
        M().countBanana = 4;
        if (c.rivals) {
            EXPECT_EQ(c.rivals(M()), 1u);
        }
        log_.Clear();

        (M().*c.back)();
        Mark();
        // The mode changes in the call itself, while the course still stands, so code running
        // under the curtain already sees a normal game.
        EXPECT_EQ(M().gameType, GameType::normal);
        EXPECT_EQ(M().countBanana, c.back == &GameManager::CallBackFromBanana ? 0 : 4);
        EXPECT_TRUE(Overlay());
        At(0.275f);
        EXPECT_TRUE(played);
        EXPECT_FALSE(Home());
        At(0.3125f);
        EXPECT_FALSE(played) << "the mode's course is gone";
        EXPECT_FALSE(entry);
        EXPECT_EQ(NameOf(M().previousLevel), "N001");
        EXPECT_EQ(NameOf(M().currentLevel), "N002");
        EXPECT_EQ(NameOf(M().nextLevel1), "N003");
        EXPECT_TRUE(Home()) << "the home screen opens under the curtain";
        EXPECT_EQ(game::Globals::appState(), game::AppState::menu);
        if (c.rivals) {
            EXPECT_EQ(c.rivals(M()), 0u) << "the mode's rivals are gone";
        }
        At(3.575f);
        EXPECT_TRUE(Overlay());
        At(3.6125f);
        EXPECT_FALSE(Overlay());
        // An entry ends with the app state game; a return ends on the home screen and waits for
        // the player.
        EXPECT_EQ(game::Globals::appState(), game::AppState::menu) << "no run starts";
    }
}

TEST_F(PlayModesTest, TheRestartRebuildsOnlyTheCurrentLevelAndTheBallMovesAtOnce) {
    StartAt(2);
    M().BtnPlay();
    RunUntil(engine::Time::time() + 0.5f);
    const Ref<LevelMapControl> previous = M().previousLevel, old = M().currentLevel, next = M().nextLevel1;
    const Ref<FinishGate> g0 = M().previousGate, g1 = M().currentGate, g2 = M().nextGate1;
    // Copied by value, because the level it comes from is destroyed by the restart.
    const Vec3 at = old->transform().position();
    // Destroying the coin stands for its being taken, so finding one afterwards proves that the
    // level was built anew and not merely moved back.
    Ref<GameObject> coin(old->transform().Find("Coin")->gameObject());
    engine::Object::Destroy(coin);  // taken
    M().coin = 30;
    // The ball is stopped first, so its being active at the end is the work of the restart.
    ball_->StopMovement();

    M().ResetGame();
    // The restart is made of both calls in this order; the checks on the armed gate and the moving
    // ball hold after the pair.
    M().SetCurrentGateAndLevel();
    EXPECT_EQ(M().coin, 0);
    EXPECT_FALSE(old);
    ASSERT_TRUE(M().currentLevel);
    EXPECT_EQ(NameOf(M().currentLevel), "N003");
    ExpectNear(M().currentLevel->transform().position(), at, 1e-5f);
    EXPECT_NE(M().currentLevel->transform().Find("Coin"), nullptr) << "its coin is back";
    // The neighbours and all three gates are compared by identity: they must be the same objects,
    // not equal copies.
    EXPECT_EQ(M().previousLevel, previous);
    EXPECT_EQ(M().nextLevel1, next);
    EXPECT_EQ(M().previousGate, g0);
    EXPECT_EQ(M().currentGate, g1);
    EXPECT_EQ(M().nextGate1, g2);
    ExpectNear(ball_->transform().position(), M().currentLevel->posStart->position() + Vec3(0, 0.5f, 0),
               1e-4f);
    EXPECT_TRUE(ball_->isActive) << "no release delay";
    EXPECT_TRUE(M().currentGate->col->enabled());
}

TEST_F(PlayModesTest, QuittingANormalLevelRebuildsItFromTheSavedIndex) {
    struct Case {
        int index;
        std::string level;
    };
    // Index 10 is designed level 11; from 84 on it is the stored random level (bonus map 5 here).
    for (const Case& c : {Case{10, "N011"}, Case{90, "B005"}}) {
        SCOPED_TRACE(c.index);
        StartAt(c.index);
        M().BtnPlay();
        RunUntil(engine::Time::time() + 1.0f);
        const Ref<LevelMapControl> old = M().currentLevel, previous = M().previousLevel;
        M().coin = 20;

        M().CallQuitOnPause();
        EXPECT_FALSE(old);
        EXPECT_EQ(NameOf(M().currentLevel), c.level);
        EXPECT_EQ(M().previousLevel, previous);
        // A level is laid 2.5 beyond the gate behind it. That gate is kept, so it fixes where the
        // rebuilt level has to stand.
        ExpectNear(M().currentLevel->transform().position(),
                   M().previousGate->transform().position() + Vec3(0, 0, 2.5f), 1e-4f);
        ExpectNear(ball_->transform().position(), M().currentLevel->posStart->position() + Vec3(0, 0.5f, 0),
                   1e-4f);
        EXPECT_EQ(game::Game::gameState(), game::GameState::ReadyToStart);
        EXPECT_EQ(game::Globals::appState(), game::AppState::menu);
        EXPECT_EQ(M().coin, 20) << "not paid, not cleared";
        EXPECT_EQ(M().gameType, GameType::normal);
    }
}

TEST_F(PlayModesTest, QuittingAnotherModeLeavesThroughItsReturnInsideTheQuitsCurtain) {
    const std::function<void(game::UIControl&)> entries[] = {
        [](game::UIControl& u) { u.PlayRace(); },       [](game::UIControl& u) { u.PlayBananaMode(); },
        [](game::UIControl& u) { u.PlaySuperBonus(); }, [](game::UIControl& u) { u.PlayRndMap(); },
        [](game::UIControl& u) { u.PlayMiniMap(); },
    };
    StartAt(1);
    for (const auto& entry : entries) {
        Enter([&] { entry(*ui_); });
        // The entries carry no names, so the mode's number marks the case in a failure message.
        const GameType mode = M().gameType;
        SCOPED_TRACE(static_cast<int>(mode));
        const Ref<LevelMapControl> played = M().currentLevel;
        log_.Clear();

        // The pause screen's quit.
        ui_->Load(engine::Action(*ui_, [this] { M().CallQuitOnPause(); }),
                  engine::Action(*ui_, [this] { ui_->InitStart(); }));
        // The quit's own overlay starts here and runs CallQuitOnPause when it has covered the
        // screen at 0.3 s. The return called from there begins a second curtain, whose covering
        // moment is 0.3 + 0.3 = 0.6 s.
        Mark();
        At(0.3f);
        EXPECT_EQ(M().gameType, GameType::normal) << "the return has begun";
        EXPECT_TRUE(played) << "its course goes behind the return's own curtain";
        // In the gap between the two curtains the ball is already back at the start of the course
        // about to go.
        ExpectNear(ball_->transform().position(), played->posStart->position() + Vec3(0, 0.5f, 0), 1e-4f);
        EXPECT_EQ(game::Game::gameState(), game::GameState::ReadyToStart);
        At(0.6f);
        EXPECT_FALSE(played);
        EXPECT_EQ(NameOf(M().currentLevel), "N002");
        EXPECT_TRUE(Home());
        // The home screen is opened once by the return, under its curtain; the second InitStart is
        // counted by 3.6 s.
        EXPECT_EQ(static_cast<int>(log_.Count("UIControl.InitStart()")), 1);
        At(3.6f);
        EXPECT_FALSE(Overlay()) << "the first fade-out to end hides the overlay";
        EXPECT_EQ(static_cast<int>(log_.Count("UIControl.InitStart()")), 2);
        // The second curtain would end at 0.3 + 3.6 = 3.9 s. The overlay must not come back then,
        // nor the course be built again.
        At(3.9f);
        EXPECT_FALSE(Overlay());
        EXPECT_EQ(NameOf(M().currentLevel), "N002");
    }
}

TEST_F(PlayModesTest, ABananaRunQuitFromPauseCannotEndALaterNormalLevel) {
    StartAt(0);
    Enter([this] { ui_->PlayBananaMode(); });
    // Well into play: the clock has run since 0.3 s and has about 25.3 s left, enough to run out
    // during the normal level below if the quit left it going.
    At(5.0f);
    ui_->Load(engine::Action(*ui_, [this] { M().CallQuitOnPause(); }), nullptr);
    Mark();
    // Late enough for both nested curtains to end, the later at 3.9 s, before the normal level is
    // started.
    At(4.0f);
    ASSERT_EQ(M().gameType, GameType::normal);
    log_.Clear();
    ui_->BtnPlay();
    const float before = M().timeBanana;
    Mark();
    At(0.5f);
    ball_->StopMovement();  // short of the gate, which would end the level by itself
    // 40 s is longer than the full 30 s of the clock, so a clock still running would have ended
    // the level by now.
    At(40.0f);
    EXPECT_FALSE(log_.ContainsSubstring("UIControl.CallEndGame()"));
    EXPECT_FALSE(M().isCooldownTimeBanana);
    EXPECT_EQ(M().timeBanana, before);
    // And the clock steps only in the banana mode, whatever sets it running.
    M().ChangeToRaceRec();
    Mark();
    // One second longer than the whole clock; the time still reads 30 because the mode is not the
    // banana one.
    At(31.0f);
    EXPECT_FALSE(log_.ContainsSubstring("UIControl.CallEndGame()"));
    EXPECT_EQ(M().timeBanana, 30.0f);
}

TEST_F(PlayModesTest, TheRestartOnAMiniMapRebuildsThatMiniMapAtAnyLevelIndex) {
    StartAt(5);
    // One index below 84 and one above it, where a normal level is chosen in different ways. The
    // mini map must come from its own number in both cases.
    for (int index : {5, 90}) {
        SCOPED_TRACE(index);
        data_->DataGameplay()->LevelCurrent = index;
        Enter([this] { ui_->PlayMiniMap(); });
        ASSERT_EQ(M().gameType, GameType::portal);
        // idsRnd counts from 0 and the file names from 1, so 2 means "M003". The name is kept to
        // compare after the restart.
        const std::string map = "M" + Three(M().idsRnd + 1);
        ASSERT_EQ(NameOf(M().currentLevel), map);
        const Ref<LevelMapControl> old = M().currentLevel;

        // ResetGame alone rebuilds the map here; it stands 2.5 beyond its entry gate, as a normal
        // level does.
        M().ResetGame();
        EXPECT_FALSE(old);
        EXPECT_EQ(NameOf(M().currentLevel), map);
        ExpectNear(M().currentLevel->transform().position(),
                   M().previousGate->transform().position() + Vec3(0, 0, 2.5f), 1e-4f);

        // Back to the normal chain for the next case.
        M().CallBackFromRndMap();
        Mark();
        // The overlay has gone by now, so the next entry does not overlap this return.
        At(3.6f);
    }
}

TEST_F(PlayModesTest, LeavingAMiniMapRebuildsTheNormalChainAndPlaysOn) {
    StartAt(1);
    Enter([this] { ui_->PlayMiniMap(); });
    ASSERT_EQ(M().gameType, GameType::portal);
    // A mini map has a finish portal beside its entry gate; the reference is kept because the
    // portal has to go with the map.
    const Ref<game::FinishPortal> portal = M().finishPortal;
    const Ref<FinishGate> entry = M().previousGate;
    const Ref<LevelMapControl> map = M().currentLevel;
    ASSERT_TRUE(portal && entry && map);

    ui_->PlayNormalMap();
    Mark();
    // One frame after the covering moment at 0.3 s, by which the mini map, its gate and its portal
    // have been exchanged for the normal chain.
    At(0.3125f);
    EXPECT_FALSE(portal || entry || map);
    EXPECT_EQ(M().gameType, GameType::normal);
    EXPECT_EQ(NameOf(M().currentLevel), "N002");
    EXPECT_FALSE(Home()) << "straight back to play, not to the home screen";
    At(3.6125f);
    EXPECT_EQ(game::Globals::appState(), game::AppState::game);
    // The ordinary gate must be armed here, since play goes straight on and the player could not
    // finish the level otherwise.
    EXPECT_TRUE(M().currentGate->col->enabled());
}
