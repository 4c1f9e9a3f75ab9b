/*
 * Builds the course for the current gameType from level templates, joins its pieces end to end and
 * puts ball, camera, music and app state back to the menu. In normal mode it keeps a chain of
 * previous, current and next level with gates between them; CallReShow moves that chain on by one
 * and BtnPlay starts the run. Mode changes go through ChangeTo or CallBackWith, which hand
 * teardown and rebuild to UIControl's Load. The level and gate handles are the shared state: a
 * failed load leaves its handle absent, and the steps that build on it are skipped.
 */
#include "game/core/GameManager.h"

#include <exception>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Registry.h"
#include "engine/device/NumberFormat.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Time.h"
#include "game/core/Audio.h"
#include "game/core/DataBallManager.h"
#include "game/core/DataGameManager.h"
#include "game/core/DataRandomLevelManager.h"
#include "game/core/DataWorldmapManager.h"
#include "game/core/FinishGate.h"
#include "game/core/FinishPortal.h"
#include "game/core/Game.h"
#include "game/core/Globals.h"
#include "game/core/LevelMapControl.h"
#include "game/core/MiniLevel.h"
#include "game/core/NormalLevelControl.h"
#include "game/play/BallBehaviour.h"
#include "game/play/BallGiro.h"
#include "game/play/BananaModeMananger.h"
#include "game/play/OrbitCamera.h"
#include "game/play/RacingControl.h"
#include "game/play/TutorialRecordControl.h"
#include "game/screens/GameplayUI.h"
#include "game/screens/UIControl.h"
#include "game/services/FirebaseAnalyticsControl.h"

namespace game {

namespace {

// {0} replaced by the template number in at least three digits.
std::string TemplatePath(const std::string& format, int number) {
    std::string path = format;
    // Only the first marker is replaced, and a format without one comes back unchanged. The 3 in
    // the replace call is the length of "{0}", the other 3 is the digit width: number 7 turns
    // "{0}" into "007".
    const size_t at = path.find("{0}");
    if (at != std::string::npos) path.replace(at, 3, engine::device::FormatInteger(number, 3));
    return path;
}

// The three pieces' lists end to end; absent when none of them holds anything.
template <class T>
PieceList<T> Joined(const PieceList<T>& p, const PieceList<T>& q, const PieceList<T>& r) {
    // Order is kept: entries of p, then q, then r. Three lists that are present but empty still
    // give an absent result, so a reader of the joined list has one "nothing here" case to test.
    std::vector<engine::Ref<T>> all;
    for (const PieceList<T>* list : {&p, &q, &r})
        if (*list) all.insert(all.end(), (*list)->begin(), (*list)->end());
    if (all.empty()) return std::nullopt;
    return all;
}

void DestroyObject(const engine::Ref<engine::GameObject>& g) {
    if (g) engine::Object::Destroy(g);
}

// Destroys the whole object that carries the component, not just the component. An absent handle
// is skipped, so teardown code can name handles that the current mode never filled.
template <class T>
void DestroyComponentObject(const engine::Ref<T>& c) {
    if (c) engine::Object::Destroy(c->gameObject());
}

// Levels are removed through their own CallDestroy instead of a direct Destroy, so teardown of a
// level should go through here.
void DestroyPiece(const engine::Ref<LevelMapControl>& piece) {
    if (piece) piece->CallDestroy();
}

}  // namespace

void GameManager::RegisterType() {
    engine::Registry::Enum<GameType>("GameType", {{"normal", GameType::normal},
                                                  {"challenge", GameType::challenge},
                                                  {"portal", GameType::portal},
                                                  {"racing", GameType::racing},
                                                  {"rnd_level", GameType::rnd_level},
                                                  {"super_bonus", GameType::super_bonus},
                                                  {"banana", GameType::banana}});
    using M = GameManager;
    // The registered strings repeat the member names letter for letter, odd spellings included,
    // and are kept in step by hand.
    engine::Registry::Register<M>("GameManager")
        .Field("countLevelNormal", &M::countLevelNormal)
        .Field("nameNormalLevel", &M::nameNormalLevel)
        .Field("countMiniMaps", &M::countMiniMaps)
        .Field("nameMiniMaplLevel", &M::nameMiniMaplLevel)
        .Field("countBonusNormal", &M::countBonusNormal)
        .Field("nameBonuslLevel", &M::nameBonuslLevel)
        .Field("countRacingLevel", &M::countRacingLevel)
        .Field("nameRacingLevel", &M::nameRacingLevel)
        .Field("countBananaLevel", &M::countBananaLevel)
        .Field("nameBananaLevel", &M::nameBananaLevel)
        .Field("countSuperBonusMap", &M::countSuperBonusMap)
        .Field("nameSuperBonusLevel", &M::nameSuperBonusLevel)
        .Field("objFinishGate", &M::objFinishGate)
        .Field("objFinishGateMiniMap", &M::objFinishGateMiniMap)
        .Field("objCurrentGateMiniMap", &M::objCurrentGateMiniMap)
        .Field("previousLevel", &M::previousLevel)
        .Field("currentLevel", &M::currentLevel)
        .Field("nextLevel1", &M::nextLevel1)
        .Field("previousGate", &M::previousGate)
        .Field("currentGate", &M::currentGate)
        .Field("nextGate1", &M::nextGate1)
        .Field("finishPortal", &M::finishPortal)
        .Field("ballBehaviour", &M::ballBehaviour)
        .Field("ballGiro", &M::ballGiro)
        .Field("orbitCamera", &M::orbitCamera)
        .Field("gameType", &M::gameType)
        .Field("idsRnd", &M::idsRnd)
        .Field("coin", &M::coin)
        .Field("countBanana", &M::countBanana)
        .Field("timeBanana", &M::timeBanana)
        .Field("isCooldownTimeBanana", &M::isCooldownTimeBanana)
        .Field("normalLevelControl", &M::normalLevelControl)
        .Field("racingControl", &M::racingControl)
        .Field("bananaModeMananger", &M::bananaModeMananger)
        .Field("objFxCoin", &M::objFxCoin)
        .Field("listCoinFX", &M::listCoinFX)
        .Field("tutorialRecordControl", &M::tutorialRecordControl)
        .Field("parSnow", &M::parSnow)
        .Method("BtnPlay", &M::BtnPlay)
        .Method("CallBackFromRace", &M::CallBackFromRace)
        .Method("CallBackFromBanana", &M::CallBackFromBanana)
        .Method("CallBackFromSuperBonus", &M::CallBackFromSuperBonus)
        .Method("CallBackFromRndMap", &M::CallBackFromRndMap)
        .Method("ResetGame", &M::ResetGame)
        .Method("CallQuitOnPause", &M::CallQuitOnPause)
        .Method("ChangeToRaceRec", &M::ChangeToRaceRec)
        .Method("SetCurrentGateAndLevel", &M::SetCurrentGateAndLevel)
        .Method("CallReShow", &M::CallReShow)
        .Method("LoadNextLevel", &M::LoadNextLevel)
        .Method("InitTest", &M::InitTest)
        .Method("CallCheckBall", &M::CallCheckBall)
        .Method("CallChangeBall", &M::CallChangeBall)
        .Method("CallEndGame", &M::CallEndGame)
        .Method("AddBanana", &M::AddBanana)
        .Method("ChangeSnow", &M::ChangeSnow)
        .Method("ActiveSnow", &M::ActiveSnow)
        .Method("DeActiveSnow", &M::DeActiveSnow);
}

// The coin effect pool starts empty whatever the registered field held. Init gets true so that the
// start screen is set up as well.
void GameManager::Start() {
    SetWorldSky();
    listCoinFX.clear();
    Init(true, false);
}

void GameManager::SetWorldSky() {
    if (auto worlds = DataWorldmapManager::Instance()) {
        // A world that is not in the catalogue leaves the present sky in place.
        if (const BaseWorldmap* world = worlds->BaseWorldDic().Find(worlds->GetCurrentSkybox()))
            engine::RenderSettings::setSkybox(world->materialSkyBox);
    }
}

void GameManager::Update() {
    // Only a banana run counts down: a clock left running by a run that was quit must not end
    // whatever is played next.
    if (!isCooldownTimeBanana || timeBanana < 0.0f || gameType != GameType::banana) return;
    timeBanana -= engine::Time::deltaTime();
    // The last step usually overshoots: 0.010 s left and a frame of 0.016 s give -0.006, which is
    // set back to 0 so that the slider below ends on 0. Clearing the flag makes this branch run
    // once per countdown.
    if (timeBanana <= 0.0f) {
        if (tutorialRecordControl && tutorialRecordControl->gameObject().activeInHierarchy())
            tutorialRecordControl->OnRec();
        timeBanana = 0.0f;
        if (auto ball = BallBehaviour::GetInstance()) ball->CallEndGameBanana();
        CallEndGame();
        if (auto ui = UIControl::Instance()) ui->ChangeTextCoinIngame();
        isCooldownTimeBanana = false;
    }
    if (auto ui = UIControl::Instance())
        if (ui->gameplayUI) ui->gameplayUI->ChangeSliderTimeBanana(timeBanana);
}

// Only the clock is stopped at once; the rest happens inside the two actions given to Load. The
// first one tears down and builds, the second one starts the run. Without a UIControl neither is
// queued and the current course stays.
void GameManager::ChangeTo(GameType target, engine::Action ac1, engine::Action ac2) {
    isCooldownTimeBanana = false;
    auto ui = UIControl::Instance();
    if (!ui) return;
    engine::Action first(*this, [this, target, ac1] {
        // Runs while gameType still names the mode being left and the old pieces still stand.
        if (ac1) ac1();
        DestroyPiece(previousLevel);
        DestroyComponentObject(previousGate);
        DestroyPiece(currentLevel);
        DestroyComponentObject(currentGate);
        DestroyPiece(nextLevel1);
        DestroyComponentObject(nextGate1);
        // A normal target is treated as the return from a mini map: the finish portal goes, and
        // Init moves the ball to the level's mini map position instead of leaving it at the start.
        const bool fromMiniMap = target == GameType::normal;
        if (fromMiniMap) DestroyComponentObject(finishPortal);
        gameType = target;
        Init(false, fromMiniMap);
        // Armed only after Init, so the time does not run down while the course is being built.
        if (target == GameType::banana) isCooldownTimeBanana = true;
    });
    engine::Action second(*this, [this, ac2] {
        if (ac2) ac2();
        BtnPlay();
    });
    ui->Load(std::move(first), std::move(second));
}

void GameManager::ChangeToRace(engine::Action ac1, engine::Action ac2) {
    ChangeTo(GameType::racing, std::move(ac1), std::move(ac2));
}

void GameManager::ChangeToBanana(engine::Action ac1, engine::Action ac2) {
    // Set ahead of ChangeTo, which stops the clock, so the full 30 seconds are still there when
    // the course is ready.
    timeBanana = 30.0f;
    ChangeTo(GameType::banana, std::move(ac1), std::move(ac2));
}

void GameManager::ChangeToSuperBonus(engine::Action ac1, engine::Action ac2) {
    ChangeTo(GameType::super_bonus, std::move(ac1), std::move(ac2));
}

void GameManager::ChangeToRNDMap(engine::Action ac1, engine::Action ac2) {
    ChangeTo(GameType::rnd_level, std::move(ac1), std::move(ac2));
}

void GameManager::ChangeToMiniMap(engine::Action ac1, engine::Action ac2) {
    ChangeTo(GameType::portal, std::move(ac1), std::move(ac2));
}

void GameManager::ChangeToNormalMap(engine::Action ac1, engine::Action ac2) {
    ChangeTo(GameType::normal, std::move(ac1), std::move(ac2));
}

// Common way back from a side mode to the menu. The clear function must destroy every piece the
// mode has built, because Init then runs BuildNormalChain, which drops the old handles without
// destroying their objects. No second action is passed, so no run starts afterwards.
void GameManager::CallBackWith(std::function<void()> clear) {
    // Changed before Load, so code that runs between this call and the rebuild already sees the
    // normal mode.
    gameType = GameType::normal;
    isCooldownTimeBanana = false;
    auto ui = UIControl::Instance();
    if (!ui) return;
    ui->Load(engine::Action(*this,
                            [this, clear] {
                                clear();
                                Audio::StartMusic(Audio::MusicMode::menu, 2.0f);
                                Globals::appState() = AppState::menu;
                                Init(true, false);
                            }),
             nullptr);
}

void GameManager::CallBackFromRace() {
    CallBackWith([this] {
        if (racingControl) racingControl->ClearData();
        DestroyComponentObject(previousGate);
        DestroyPiece(currentLevel);
        DestroyComponentObject(currentGate);
    });
}

// A banana course is built without gates, so the level is the only piece to destroy. The count is
// reset at once, not when the load action runs.
void GameManager::CallBackFromBanana() {
    countBanana = 0;
    CallBackWith([this] {
        if (bananaModeMananger) bananaModeMananger->ClearData();
        DestroyPiece(currentLevel);
    });
}

void GameManager::CallBackFromSuperBonus() {
    CallBackWith([this] {
        DestroyComponentObject(previousGate);
        DestroyPiece(currentLevel);
        DestroyComponentObject(currentGate);
    });
}

// Serves both the mini map and the random level. The first ends in finishPortal, the second in
// currentGate; whichever the mode did not build is absent and skipped.
void GameManager::CallBackFromRndMap() {
    SetWorldSky();
    CallBackWith([this] {
        DestroyComponentObject(previousGate);
        DestroyPiece(currentLevel);
        DestroyComponentObject(finishPortal);
        DestroyComponentObject(currentGate);
    });
}

// Replaces only the level being played; its neighbours and the gates stay, and the new copy is
// lined up on the same previousGate. If nothing can be built, currentLevel is left absent.
void GameManager::RebuildCurrentLevel() {
    DestroyPiece(currentLevel);
    auto data = DataGameManager::Instance();
    const int i = data ? data->CurrentLevel() : 0;
    if (gameType == GameType::portal) {
        // The mini map being played, whatever the saved level index.
        currentLevel = CreateLevelMiniMap(idsRnd);
    } else if (i < countLevelNormal) {
        currentLevel = CreateLevel(i);
    } else {
        // Uses the stored composition, so a rebuilt random level has the same pieces as before
        // instead of a new draw. With countLevelNormal at 60, index 59 still comes from a template
        // and index 60 from the record.
        const DataGame* record = data ? data->DataGameplay() : nullptr;
        currentLevel = record ? CreateNewLevel(record->CurrentLevelRnd) : engine::Ref<LevelMapControl>();
    }
    if (currentLevel) currentLevel->Init(previousGate ? &previousGate->transform() : nullptr);
}

// The level is rebuilt before the ball is moved because posStart belongs to the new copy. Movement
// is resumed last, once the ball is in place.
void GameManager::ResetGame() {
    coin = 0;
    RebuildCurrentLevel();
    if (ballBehaviour && currentLevel && currentLevel->posStart)
        ballBehaviour->SetToStartPoint(currentLevel->posStart);
    if (ballGiro) ballGiro->Show();
    if (ballBehaviour) ballBehaviour->ResumeMovement();
}

void GameManager::CallQuitOnPause() {
    // The normal mode rebuilds its level in place and keeps the chain. The side modes go through
    // CallBackWith, which changes gameType, so the mode has to be read here first. The menu steps
    // after the switch run for every mode.
    switch (gameType) {
        case GameType::normal:
            RebuildCurrentLevel();
            break;
        case GameType::portal:
        case GameType::rnd_level:
            CallBackFromRndMap();
            break;
        case GameType::racing:
            CallBackFromRace();
            break;
        case GameType::super_bonus:
            CallBackFromSuperBonus();
            break;
        case GameType::banana:
            CallBackFromBanana();
            break;
        case GameType::challenge:
            break;
    }
    Audio::StartMusic(Audio::MusicMode::menu, 2.0f);
    Globals::appState() = AppState::menu;
    PutBallAtStart();
    if (ballGiro) {
        ballGiro->CallResetZero();
        ballGiro->Appear();
    }
    if (orbitCamera) orbitCamera->CallMenuStart(true);
    Game::SetGameState(GameState::ReadyToStart);
}

// Refills and arms the banana clock without building anything. Update still ignores it unless
// gameType is banana.
void GameManager::ChangeToRaceRec() {
    timeBanana = 30.0f;
    isCooldownTimeBanana = true;
}

// Builds the course of the current gameType, then runs the menu steps that all modes share.
// Existing pieces must have been destroyed by the caller. isCheckStart also sets up the start
// screen; ChangeTo passes false because BtnPlay follows directly.
void GameManager::Init(bool isCheckStart, bool isMinimapEnd) {
    switch (gameType) {
        case GameType::normal:
            BuildNormalChain();
            break;
        case GameType::portal:
            // Kept in a member because RebuildCurrentLevel and CreateLevel need the same mini map
            // again later.
            idsRnd = engine::math::Random::Range(0, countMiniMaps);
            previousGate = MakeGate(objCurrentGateMiniMap, true, nullptr);
            // The level is lined up on the gate's transform, so without the gate it is not
            // created. The analytics event below is sent in either case.
            if (previousGate) currentLevel = CreateLevelMiniMap(idsRnd);
            if (currentLevel) {
                currentLevel->Init(&previousGate->transform());
                finishPortal = MakePortal(objFinishGateMiniMap, currentLevel.get());
            }
            if (auto analytics = FirebaseAnalyticsControl::Instance()) analytics->LogEventPlayMiniMap(idsRnd);
            break;
        case GameType::racing: {
            // m counts from 0 while the templates are numbered from 1, so m = 0 loads 001. The
            // racing control receives the index, not the template number.
            const int m = engine::math::Random::Range(0, countRacingLevel);
            BuildBetweenGates(TemplatePath(nameRacingLevel, m + 1));
            if (racingControl && currentLevel) racingControl->Init(currentLevel->posStart.get(), m);
            break;
        }
        case GameType::rnd_level: {
            // A draw of 7 would be level 8, a bonus level, so idsRnd becomes 6 and level 7 is
            // built. Indices such as 2 and 6 are therefore reached by two different draws.
            const int a = engine::math::Random::Range(0, countLevelNormal);
            // Never a bonus level: the level number a + 1 would be a multiple of 4.
            idsRnd = a % 4 == 3 ? a - 1 : a;
            BuildBetweenGates(LevelPath(idsRnd));
            break;
        }
        case GameType::super_bonus:
            BuildBetweenGates(
                TemplatePath(nameSuperBonusLevel, engine::math::Random::Range(0, countSuperBonusMap) + 1));
            break;
        case GameType::banana: {
            const int m = engine::math::Random::Range(0, countBananaLevel);
            currentLevel = InstantiateLevel(TemplatePath(nameBananaLevel, m + 1));
            if (currentLevel) currentLevel->Init(nullptr);
            if (bananaModeMananger && currentLevel) bananaModeMananger->Init(currentLevel->posStart.get(), m);
            break;
        }
        case GameType::challenge:
            // Nothing selects this mode and it has no course; the steps below that need a
            // current level are skipped.
            break;
    }

    Audio::StartMusic(Audio::MusicMode::menu, 2.0f);
    Globals::appState() = AppState::menu;
    // Has to follow the switch, since the start point is read from the level just built.
    PutBallAtStart();
    if (ballGiro) ballGiro->Appear();
    DressBall();
    if (orbitCamera) orbitCamera->CallMenuStart(true);
    Game::SetGameState(GameState::ReadyToStart);
    if (isCheckStart)
        if (auto ui = UIControl::Instance()) ui->InitStart();
    // Overrides the start position set by PutBallAtStart: the ball continues at the mini map
    // position of the rebuilt normal level. That position is read before CallDestroyPortal changes
    // the level.
    if (isMinimapEnd && currentLevel) {
        if (ballBehaviour) ballBehaviour->SetPosMiniMap(currentLevel->GetPosMiniMap());
        currentLevel->CallDestroyPortal();
    }
    ChangeSnow();
}

// Maps a zero-based index to a template path. Every fourth level is a bonus level, and the bonus
// templates repeat when they run out. With three of them, index 3 (level 4) gives k = 0 and bonus
// 1, index 11 (level 12) gives bonus 3, and index 15 (level 16) gives k = 3 and bonus 1 again.
std::string GameManager::LevelPath(int index) const {
    const int n = index + 1;
    if (n % 4 != 0) return TemplatePath(nameNormalLevel, n);
    const int k = n > 3 ? n / 4 - 1 : 0;
    // The count is tested first because a modulo by zero is undefined; with no bonus count set,
    // number 1 is used.
    return TemplatePath(nameBonuslLevel, countBonusNormal > 0 ? k % countBonusNormal + 1 : 1);
}

engine::Ref<LevelMapControl> GameManager::CreateLevel(int index) {
    // In a mini map the index argument is ignored and the map drawn in Init is built.
    if (gameType == GameType::portal) return CreateLevelMiniMap(idsRnd);
    return InstantiateLevel(LevelPath(index));
}

engine::Ref<LevelMapControl> GameManager::CreateLevelMiniMap(int index) {
    return InstantiateLevel(TemplatePath(nameMiniMaplLevel, index + 1));
}

// Builds a level from a stored description: either one ready-made bonus map, or three pieces
// joined under a new root. The result is absent when anything needed is missing, so callers never
// get a partly joined level.
engine::Ref<LevelMapControl> GameManager::CreateNewLevel(const StructMapRnd& str) {
    auto bags = DataRandomLevelManager::Instance();
    if (!bags) {
        engine::log::DebugText("GameManager: no DataRandomLevelManager for a random level");
        return {};
    }
    // -1 marks a description without a bonus map; any other value takes precedence over the three
    // piece numbers.
    if (str.IdMapBonus != -1) {
        engine::Ref<engine::GameObject> bonus = bags->InstantiateMapBonus(str.IdMapBonus);
        if (!bonus) return {};
        if (auto level = bonus->GetComponent<LevelMapControl>()) return level;
        engine::log::DebugText("GameManager: bonus map " +
                               DataRandomLevelManager::MapBonusPath(str.IdMapBonus) +
                               " has no LevelMapControl");
        DestroyObject(bonus);
        return {};
    }
    // The progress record always stores three piece numbers or a bonus map; anything shorter
    // describes no level.
    if (str.IdMapsRnd.size() < 3) return {};

    auto root = engine::GameObject::Create("Random Level");
    auto level = root->AddComponent<LevelMapControl>();
    engine::Ref<MiniLevel> parts[3];
    for (int kind = 0; kind < 3; ++kind) {
        engine::Ref<engine::GameObject> piece =
            bags->InstantiateMapRnd(kind, str.IdMapsRnd[static_cast<size_t>(kind)]);
        if (piece) parts[kind] = piece->GetComponent<MiniLevel>();
        if (!parts[kind]) {
            // Without one piece the ones after it have nowhere to stand: no level at all.
            if (piece)
                engine::log::DebugText(
                    "GameManager: random piece " +
                    DataRandomLevelManager::MapRndPath(kind, str.IdMapsRnd[static_cast<size_t>(kind)]) +
                    " has no MiniLevel");
            // The failing piece has not been parented yet, so destroying the root would not reach
            // it and it is destroyed on its own. Pieces joined earlier already hang under the
            // root.
            DestroyObject(piece);
            engine::Object::Destroy(root);
            return {};
        }
        engine::Transform& t = parts[kind]->transform();
        // Passing false keeps the piece's local values instead of its world pose; scale is then
        // set to 1 so that every piece joins at the same size.
        t.SetParent(&root->transform(), false);
        t.setLocalScale(engine::math::Vec3(1.0f));
        if (kind == 0) {
            t.setLocalPosition(engine::math::Vec3(0.0f));
            t.setLocalRotation(engine::math::IdentityQuat());
        } else {
            // Joined on the previous piece's end anchor; the root is still at the origin.
            const engine::Ref<engine::Transform>& end = parts[kind - 1]->posEnd;
            // For unrotated pieces, a first piece ending at z = 40 puts the second at z = 40; if
            // that one is 30 long, the third stands at z = 70. Without an end anchor the piece
            // keeps the local pose it came with.
            if (end) t.SetPositionAndRotation(end->position(), end->rotation());
        }
    }
    const MiniLevel& p = *parts[0];
    const MiniLevel& q = *parts[1];
    const MiniLevel& r = *parts[2];
    // The joined level must look like a single one to its users: the start comes from the first
    // piece, the end and its checkpoint from the last, the mini map position from the middle one.
    level->posStart = p.posStart;
    level->posEnd = r.posEnd;
    level->posPosEndCheckPoint = r.posPosEndCheckPoint;
    level->posMiniMap = q.posPosMiniMap;
    level->destroyFollowVelocities =
        Joined(p.destroyFollowVelocities, q.destroyFollowVelocities, r.destroyFollowVelocities);
    level->objectCheckPoints = Joined(p.objectCheckPoints, q.objectCheckPoints, r.objectCheckPoints);
    level->hammerControls = Joined(p.hammerControls, q.hammerControls, r.hammerControls);
    level->moveingPlatforms = Joined(p.moveingPlatforms, q.moveingPlatforms, r.moveingPlatforms);
    level->platformHinges = Joined(p.platformHinges, q.platformHinges, r.platformHinges);
    level->platformBalances = Joined(p.platformBalances, q.platformBalances, r.platformBalances);
    level->rollingBallSpawners = Joined(p.rollingBallSpawners, q.rollingBallSpawners, r.rollingBallSpawners);
    level->bulletBallSpawner2s = Joined(p.bulletBallSpawner2s, q.bulletBallSpawner2s, r.bulletBallSpawner2s);
    level->trampolines = Joined(p.trampolines, q.trampolines, r.trampolines);
    level->platformTemporaries = Joined(p.platformTemporaries, q.platformTemporaries, r.platformTemporaries);
    // Only the middle piece's portals belong to the level.
    if (q.portalEnviroments && !q.portalEnviroments->empty()) level->portalEnviroment = q.portalEnviroments;
    return level;
}

// Moves the chain on by one level. It expects the saved index to have advanced already: after
// level index 4 the record says 5, the old next level becomes current and index 6 is built as the
// new next. Only one level is created, and the new current one keeps the place it was given as
// next.
void GameManager::CallReShow() {
    Audio::StartMusic(Audio::MusicMode::menu, 2.0f);
    Globals::appState() = AppState::menu;
    auto data = DataGameManager::Instance();
    const int i = data ? data->CurrentLevel() : 0;
    DestroyPiece(previousLevel);
    DestroyComponentObject(previousGate);
    // Order matters here: the old previous pair is destroyed before its handles are overwritten,
    // and each handle is copied before the one behind it is replaced. SetPrevious turns the gate
    // just passed into the one behind the ball.
    previousGate = currentGate;
    if (previousGate) previousGate->SetPrevious();
    previousLevel = currentLevel;
    currentGate = nextGate1;
    currentLevel = nextLevel1;
    nextLevel1 = {};
    nextGate1 = {};
    // The new level is attached to currentGate, so without that gate the chain ends here and both
    // next handles stay absent.
    if (currentGate) nextLevel1 = NormalLevel(i + 1, i);
    if (nextLevel1) {
        nextLevel1->Init(&currentGate->transform());
        nextGate1 = MakeGate(objFinishGate, false, nextLevel1.get());
    }
    PutBallAtStart();
    if (ballGiro) ballGiro->Appear();
    if (orbitCamera) orbitCamera->CallMenuStart(false);
    Game::SetGameState(GameState::ReadyToStart);
    if (auto ui = UIControl::Instance()) ui->InitStart();
    ChangeSnow();
}

// Called when play begins, so a level prepared as the next one is not marked current while the
// menu is still showing. Modes without a gate mark only the level.
void GameManager::SetCurrentGateAndLevel() {
    if (currentLevel) currentLevel->SetCurrentLevel();
    if (currentGate) currentGate->SetCurrent();
}

// Loads ahead what CallReShow will later instantiate, without creating any object. The split
// between templates and stored random levels matches NormalLevel and has to stay the same, or the
// wrong level is prepared.
void GameManager::LoadNextLevel() {
    auto data = DataGameManager::Instance();
    if (!data) return;
    const int i = data->CurrentLevel();
    if (i + 1 < countLevelNormal) {
        LoadLevel(i + 1);
    } else if (const DataGame* record = data->DataGameplay()) {
        LoadNewLevel(record->NextLevelRnd);
    }
}

void GameManager::LoadLevel(int index) {
    // The cache holds what this loads; the handle itself is not kept.
    const std::string path = LevelPath(index);
    std::string error;
    if (!engine::Resources::TryLoad<engine::Template>(path, &error))
        engine::log::DebugText("GameManager: no level template " + path +
                               (error.empty() ? "" : ": " + error));
}

// Follows the same choice as CreateNewLevel: the bonus map if one is set, otherwise three pieces.
// A description with fewer than three numbers loads nothing.
void GameManager::LoadNewLevel(const StructMapRnd& str) {
    auto bags = DataRandomLevelManager::Instance();
    if (!bags) return;
    if (str.IdMapBonus != -1) {
        bags->LoadMapBomus(str.IdMapBonus);
    } else if (str.IdMapsRnd.size() >= 3) {
        for (int kind = 0; kind < 3; ++kind) bags->LoadMapRnd(kind, str.IdMapsRnd[static_cast<size_t>(kind)]);
    }
}

// Rebuilds the normal chain from the saved index. All six pieces are destroyed first because
// BuildNormalChain merely clears the handles. Unlike Init it leaves music, app state, start screen
// and snow alone.
void GameManager::InitTest() {
    DestroyComponentObject(previousGate);
    DestroyPiece(previousLevel);
    DestroyComponentObject(nextGate1);
    DestroyPiece(nextLevel1);
    DestroyComponentObject(currentGate);
    DestroyPiece(currentLevel);
    BuildNormalChain();
    PutBallAtStart();
    if (ballGiro) ballGiro->Appear();
    DressBall();
    if (orbitCamera) orbitCamera->CallMenuStart(true);
    Game::SetGameState(GameState::ReadyToStart);
}

void GameManager::BtnPlay() {
    Audio::StartMusic(Audio::MusicMode::game, 2.0f);
    Globals::appState() = AppState::game;
    Game::PlayBTN();
    SetCurrentGateAndLevel();
    // Normal and random levels share normalLevelControl; racing and banana have their own
    // controls. The remaining modes need nothing beyond the steps above.
    if (TracksProgress() && normalLevelControl) normalLevelControl->Init();
    if (gameType == GameType::racing && racingControl) racingControl->Play();
    if (gameType == GameType::banana && bananaModeMananger) bananaModeMananger->Play();
}

void GameManager::CallEndGame() {
    if (auto ui = UIControl::Instance()) ui->CallEndGame();
    if (TracksProgress() && normalLevelControl) normalLevelControl->CallEndGame();
}

// The count goes up even when there is no UI to show it, and returns to 0 in CallBackFromBanana.
void GameManager::AddBanana() {
    ++countBanana;
    if (auto ui = UIControl::Instance())
        if (ui->gameplayUI) ui->gameplayUI->ChangeTextBanana(countBanana);
}

// Has to run again whenever the gates change, because the position and depth of the snow are taken
// from them. Modes other than normal hide it and leave its position untouched.
void GameManager::ChangeSnow() {
    if (gameType != GameType::normal) {
        DeActiveSnow();
        return;
    }
    auto worlds = DataWorldmapManager::Instance();
    // Without a world manager the world counts as 0, which hides the snow.
    const int world = worlds ? worlds->GetCurrentSkybox() : 0;
    if (world == 1 || world == 5)
        ActiveSnow();
    else
        DeActiveSnow();
    // Placed even while hidden, so that switching to a snowy world shows them where they belong.
    if (previousGate && currentGate) PlaceSnow(0, *previousGate, *currentGate);
    // Entry 0 covers the current level and entry 1 the next, so parSnow needs its elements in that
    // order.
    if (currentGate && nextGate1) PlaceSnow(1, *currentGate, *nextGate1);
}

void GameManager::ActiveSnow() {
    for (const engine::Ref<engine::ParticleSystem>& snow : parSnow)
        if (snow && !snow->gameObject().activeSelf()) snow->gameObject().SetActive(true);
}

void GameManager::DeActiveSnow() {
    for (const engine::Ref<engine::ParticleSystem>& snow : parSnow)
        if (snow && snow->gameObject().activeSelf()) snow->gameObject().SetActive(false);
}

void GameManager::CallCheckBall() {
    if (currentLevel) currentLevel->CheckBall();
}

void GameManager::CallChangeBall() {
    if (currentLevel) currentLevel->ChangeBall();
}

// Hands out an inactive effect from the pool, or creates one when all are in use. Users return an
// effect by deactivating it; one that stays active is never reused and the list grows. The result
// can be absent, so callers must test it.
engine::Ref<engine::GameObject> GameManager::PoolFXCoin() {
    for (const engine::Ref<engine::GameObject>& fx : listCoinFX) {
        // A destroyed effect tests absent and is passed over.
        if (!fx || fx->activeSelf()) continue;
        fx->SetActive(true);
        return fx;
    }
    if (!objFxCoin) return {};
    // A path that names nothing costs the effect, not the coin's flight.
    const engine::TemplateHandle t = objFxCoin.Load();
    if (!t) {
        engine::log::DebugText("GameManager: no coin effect template " + objFxCoin.path());
        return {};
    }
    auto fx = engine::Instantiate(t);
    listCoinFX.push_back(fx);
    return fx;
}

// A point 4.5 units beyond the level's end anchor and 0.5 above it, in the anchor's own
// directions. With forward along z and up along y, an anchor at (0, 0, 100) gives (0, 0.5, 104.5).
// The zero vector stands for "no end known".
engine::math::Vec3 GameManager::GetFinishPos() const {
    if (!currentLevel || !currentLevel->posEnd) return engine::math::Vec3(0.0f);
    const engine::Transform& end = *currentLevel->posEnd;
    return end.position() + end.forward() * 4.5f + end.up() * 0.5f;
}

// Straight-line distance, not the length of the track. The gate is asked first; a mini map has no
// closing gate and falls through to its portal. A result of 0 can also mean that there is no
// finish at all.
float GameManager::GetDistanceToFinish(const engine::Transform& trs) const {
    if (currentGate) return engine::math::Distance(trs.position(), currentGate->transform().position());
    if (finishPortal) return engine::math::Distance(trs.position(), finishPortal->transform().position());
    return 0.0f;
}

engine::Ref<engine::Transform> GameManager::GetPosNextPoint() const {
    return currentLevel ? currentLevel->GetPosNextPoint() : engine::Ref<engine::Transform>();
}

engine::Ref<engine::Transform> GameManager::GetPosMiniMap() const {
    return currentLevel ? currentLevel->GetPosMiniMap() : engine::Ref<engine::Transform>();
}

// BtnPlay and CallEndGame share this test, so normalLevelControl is told of the end in the same
// modes in which it was started.
bool GameManager::TracksProgress() const {
    return gameType == GameType::normal || gameType == GameType::rnd_level;
}

// Builds previous, current and next level in that order, each attached to the gate made at the end
// of the one before. A step that fails leaves everything after it absent. For a saved index of 5
// the levels are 4, 5 and 6.
void GameManager::BuildNormalChain() {
    auto data = DataGameManager::Instance();
    const int i = data ? data->CurrentLevel() : 0;
    // Only the handles are cleared. The objects behind them must be gone already, or they stay in
    // the scene with nothing here referring to them.
    previousLevel = {};
    previousGate = {};
    currentLevel = {};
    currentGate = {};
    nextLevel1 = {};
    nextGate1 = {};
    if (i == 0) {
        // The first level has nothing before it, so a lone gate without an end anchor serves as
        // the origin of the chain.
        previousGate = MakeGate(objFinishGate, true, nullptr);
    } else {
        previousLevel = NormalLevel(i - 1, i);
        if (previousLevel) {
            previousLevel->Init(nullptr);
            previousGate = MakeGate(objFinishGate, true, previousLevel.get());
        }
    }
    if (previousGate) currentLevel = NormalLevel(i, i);
    if (currentLevel) {
        currentLevel->Init(&previousGate->transform());
        currentGate = MakeGate(objFinishGate, false, currentLevel.get());
    }
    if (currentGate) nextLevel1 = NormalLevel(i + 1, i);
    if (nextLevel1) {
        nextLevel1->Init(&currentGate->transform());
        nextGate1 = MakeGate(objFinishGate, false, nextLevel1.get());
    }
}

// j is the level wanted and i the saved current index. The record stores just three random levels,
// so beyond the templates j has to lie between i - 1 and i + 1. With countLevelNormal and i both
// at 60, j = 59 uses a template, 60 uses CurrentLevelRnd and 61 uses NextLevelRnd.
engine::Ref<LevelMapControl> GameManager::NormalLevel(int j, int i) {
    if (j < countLevelNormal) return CreateLevel(j);
    auto data = DataGameManager::Instance();
    const DataGame* record = data ? data->DataGameplay() : nullptr;
    if (!record) return {};
    const StructMapRnd& stored = j < i    ? record->PreviousLevelRnd
                                 : j == i ? record->CurrentLevelRnd
                                          : record->NextLevelRnd;
    return CreateNewLevel(stored);
}

engine::Ref<LevelMapControl> GameManager::InstantiateLevel(const std::string& path) {
    std::string error;
    const engine::TemplateHandle t = engine::Resources::TryLoad<engine::Template>(path, &error);
    if (!t) {
        engine::log::DebugText("GameManager: no level template " + path +
                               (error.empty() ? "" : ": " + error));
        return {};
    }
    engine::Ref<engine::GameObject> g;
    // An exception from instantiation is logged and turned into an absent level, the same outcome
    // as a missing template, so callers have one failure case to handle.
    try {
        g = engine::Instantiate(t);
    } catch (const std::exception& e) {
        engine::log::DebugText("GameManager: cannot instantiate level template " + path + ": " + e.what());
        return {};
    }
    if (auto level = g->GetComponent<LevelMapControl>()) return level;
    engine::log::DebugText("GameManager: level template " + path + " has no LevelMapControl");
    // The copy exists by now but is no use as a level, so it is destroyed instead of being left in
    // the scene.
    engine::Object::Destroy(g);
    return {};
}

engine::Ref<FinishGate> GameManager::MakeGate(const engine::TemplateRef& t, bool isLock,
                                              LevelMapControl* piece) {
    const engine::TemplateHandle handle = t.Load();
    if (!handle) {
        engine::log::DebugText("GameManager: no gate template " + t.path());
        return {};
    }
    auto gate = engine::Instantiate(handle)->GetComponent<FinishGate>();
    if (!gate) {
        engine::log::DebugText("GameManager: gate template " + t.path() + " has no FinishGate");
        return {};
    }
    // Without a piece, or with a piece that has no end anchor, the gate gets a null anchor. isLock
    // is true for the gate in front of the first playable level and false for gates that close a
    // level.
    gate->Init(isLock, piece ? piece->posEnd.get() : nullptr);
    return gate;
}

// The mini map's counterpart of MakeGate: the portal stands at the end of the piece and takes the
// place of a closing gate.
engine::Ref<FinishPortal> GameManager::MakePortal(const engine::TemplateRef& t, LevelMapControl* piece) {
    const engine::TemplateHandle handle = t.Load();
    if (!handle) {
        engine::log::DebugText("GameManager: no portal template " + t.path());
        return {};
    }
    auto portal = engine::Instantiate(handle)->GetComponent<FinishPortal>();
    if (!portal) {
        engine::log::DebugText("GameManager: portal template " + t.path() + " has no FinishPortal");
        return {};
    }
    portal->Init(piece ? piece->posEnd.get() : nullptr);
    return portal;
}

// Used by racing, random levels and super bonus, which have one level between an opening and a
// closing gate and no neighbours. The level is attached to the first gate, and the second gate to
// the level's end.
void GameManager::BuildBetweenGates(const std::string& path) {
    previousGate = MakeGate(objFinishGate, true, nullptr);
    if (previousGate) currentLevel = InstantiateLevel(path);
    if (!currentLevel) return;
    currentLevel->Init(&previousGate->transform());
    currentGate = MakeGate(objFinishGate, false, currentLevel.get());
}

void GameManager::PutBallAtStart() {
    if (!ballBehaviour) return;
    // Stopped before being moved, and stopped even when there is no start point. Nothing here
    // resumes movement.
    ballBehaviour->StopMovement();
    if (currentLevel && currentLevel->posStart) ballBehaviour->SetToStartPoint(currentLevel->posStart);
}

void GameManager::DressBall() {
    auto balls = DataBallManager::Instance();
    if (ballGiro && balls) ballGiro->ChangeBall(balls->PoolBall(-1));
}

// Spreads one snow emitter over the stretch between two gates, 20 units above the first. For gates
// at z = 100 and z = 160 in a straight line, d is 60, so the emitter sits at z = 130 and is 60
// deep. The offset is on world z and does not follow a turn of the gates.
void GameManager::PlaceSnow(size_t index, const FinishGate& from, const FinishGate& to) {
    if (index >= parSnow.size() || !parSnow[index]) return;
    engine::ParticleSystem& snow = *parSnow[index];
    const engine::math::Vec3 start = from.transform().position();
    const float d = engine::math::Distance(start, to.transform().position());
    snow.transform().setPosition(start + engine::math::Vec3(0.0f, 20.0f, d * 0.5f));
    snow.shapeScale.z = d;
}

}  // namespace game
