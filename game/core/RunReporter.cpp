/*
 * Watches a run from outside and writes what changes to the log. Game state changes and falls
 * arrive through events subscribed in Start and released in OnDestroy, while touches, keys and the
 * app state are polled in Update. LateUpdate copies the ball's position and then runs the camera,
 * start-up, coin and rival reports, which compare the present value with the last one told and
 * stay quiet when they match. References to the camera, splash screen and ball visual are looked
 * up once in Start, and a report whose object was not found is skipped.
 */
#include "game/core/RunReporter.h"

#include <string>
#include <utility>

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/log/Log.h"
#include "engine/math/Rotation.h"
#include "engine/render/Animator.h"
#include "engine/time/Time.h"
#include "game/core/DataBallManager.h"
#include "game/core/EnumName.h"
#include "game/core/Game.h"
#include "game/core/GameManager.h"
#include "game/core/Globals.h"
#include "game/core/LoadingControl.h"
#include "game/core/SplScenesControl.h"
#include "game/play/BallBehaviour.h"
#include "game/play/BallBehaviourCustom.h"
#include "game/play/BallGiro.h"
#include "game/play/BallGyroCustom.h"
#include "game/play/BananaModeMananger.h"
#include "game/play/BoardIndexRacing.h"
#include "game/play/OrbitCamera.h"
#include "game/play/RacingControl.h"
#include "game/services/AdsControl.h"

namespace game {

using engine::Input;
using engine::TouchPhase;

// Exposes Note by name so that scene buttons can be bound to it, and notes so that the dump can
// show it. The counters stay private and reach the reader through the log alone.
void RunReporter::RegisterType() {
    engine::Registry::Register<RunReporter>("RunReporter")
        .Field("notes", &RunReporter::notes)
        .Method("Note", &RunReporter::Note);
}

// The kept entry carries the frame number and the logged line carries the time, so the two can be
// matched through neighbouring log lines. Nothing here clears notes, so it grows for as long as
// the reporter lives.
void RunReporter::Note(const std::string& what) {
    notes.push_back("frame " + std::to_string(engine::Time::frameCount()) + ": " + what);
    engine::log::Info("{:.3f}s note {}", engine::Time::realtimeSinceStartup(), what);
}

void RunReporter::Start() {
    Game::GameStateChangedEvent().Subscribe(this, &RunReporter::OnGameStateChanged);
    BallBehaviour::BallWillDieEvent().Subscribe(this, &RunReporter::OnBallWillDie);
    // Found once and quietly: scenes without a camera rig report no camera.
    if (auto rig = engine::GameObject::Find("Z Camera")) camera_ = rig->GetComponent<OrbitCamera>();
    if (auto splash = engine::GameObject::Find("SplScenesControl"))
        startup_ = splash->GetComponent<SplScenesControl>();
    // Must come before ReportSkin, which returns without a word while giro_ is empty.
    if (auto visual = engine::GameObject::Find("BallGiro")) giro_ = visual->GetComponent<BallGiro>();
    ReportSkin();
}

// The event brings no value, so the new state is read back from Game. The visual's direction is
// logged with it, to tie how the ball faces to the state just entered.
void RunReporter::OnGameStateChanged() {
    engine::log::Info("{:.3f}s run state {}", engine::Time::realtimeSinceStartup(),
                      EnumName(Game::gameState()));
    ReportVisual();
}

// Counts the announcement of a fall. The total is told in OnDestroy, as part of the ball's closing
// line.
void RunReporter::OnBallWillDie() {
    ++falls_;
    engine::log::Info("{:.3f}s the ball fell", engine::Time::realtimeSinceStartup());
}

void RunReporter::Update() {
    // The app state is compared as a number because appState_ begins at -1, outside the states it
    // is compared with, so that the first state seen also counts as a change.
    const int app = static_cast<int>(Globals::appState());
    if (app != appState_) {
        appState_ = app;
        engine::log::Info("{:.3f}s app state {}", engine::Time::realtimeSinceStartup(),
                          EnumName(Globals::appState()));
        ReportVisual();
    }
    // Only the beginning and end of a touch are told; other phases pass silently. A touch is
    // counted when it begins, so one still held at the end of the run is included in the total.
    for (const engine::Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Began) {
            ++touches_;
            engine::log::Info("{:.3f}s touch {} began at ({:.0f}, {:.0f})",
                              engine::Time::realtimeSinceStartup(), t.fingerId, t.position.x, t.position.y);
        } else if (t.phase == TouchPhase::Ended) {
            engine::log::Info("{:.3f}s touch {} ended at ({:.0f}, {:.0f})",
                              engine::Time::realtimeSinceStartup(), t.fingerId, t.position.x, t.position.y);
        }
    }
    // Goes through all the known key names, so two keys pressed in the same frame give two lines
    // and raise keys_ by two.
    for (const std::string& k : engine::KeyNames::All())
        if (Input::GetKeyDown(k)) {
            ++keys_;
            engine::log::Info("{:.3f}s key {}", engine::Time::realtimeSinceStartup(), k);
        }
}

void RunReporter::OnApplicationPause(bool paused) {
    engine::log::Info("{:.3f}s application {}", engine::Time::realtimeSinceStartup(),
                      paused ? "paused" : "resumed");
}

void RunReporter::OnApplicationFocus(bool focused) {
    engine::log::Info("{:.3f}s focus {}", engine::Time::realtimeSinceStartup(), focused ? "gained" : "lost");
}

// Mirrors the two subscriptions of Start, so that neither event calls into a destroyed reporter.
// The closing lines use the values LateUpdate kept and do not ask for the ball again.
void RunReporter::OnDestroy() {
    Game::GameStateChangedEvent().Unsubscribe(this, &RunReporter::OnGameStateChanged);
    BallBehaviour::BallWillDieEvent().Unsubscribe(this, &RunReporter::OnBallWillDie);
    engine::log::Info("{} touches and {} keys in {} frames", touches_, keys_, engine::Time::frameCount());
    // Without a ball ever seen, ballAt_ is still its initial zero vector, which would read like a
    // real position.
    if (!haveBall_) return;
    engine::log::Info("The ball ended at ({:.2f}, {:.2f}, {:.2f}), {}, after {} falls; run state {}",
                      ballAt_.x, ballAt_.y, ballAt_.z, ballRolling_ ? "rolling" : "stopped", falls_,
                      EnumName(Game::gameState()));
}

// The order of the four reports decides only the order of their lines within a frame; none of them
// uses another's result.
void RunReporter::LateUpdate() {
    // Kept each frame: at the end of the run the ball may be gone before this reporter.
    if (auto ball = BallBehaviour::GetInstance()) {
        haveBall_ = true;
        ballAt_ = ball->transform().position();
        ballRolling_ = ball->isActive;
    }
    ReportCamera();
    ReportStartup();
    ReportCoins();
    ReportRivals();
}

// The start-up's stage as it changes (the bar's percentage where it holds) and the curtain's.
void RunReporter::ReportStartup() {
    if (startup_) {
        const SplScenesControl& s = *startup_;
        // The filled share of the bar: a currentTimeLoad of 1 with a timeLoading of 4 gives 0.25,
        // shown as 25%.
        const float f = s.currentTimeLoad / s.timeLoading;
        std::string stage;
        // The order of the tests matters. The hand-over wins over everything, the next three cases
        // need the remote configuration to be still outstanding, and the last two are reached only
        // once it has loaded. A bar that has stopped counting at 0.25 without it fails the first
        // three tests and is reported as waiting at 25%.
        if (s.isLoading)
            stage = "handing over to the game scene";
        else if (!s.isCount && !s.isLoadedRemote && f <= 0.0f)
            stage = "waiting to start";
        else if (!s.isLoadedRemote && s.isCount)
            stage = "filling the first tenth";
        else if (!s.isLoadedRemote)
            stage =
                "waiting for the remote configuration at " + std::to_string(static_cast<int>(f * 100)) + "%";
        else if (s.adsControl && s.adsControl->IsAdAvailableOpenAdAdmob())
            stage = "saved data and ads up; filling at full speed";
        else
            stage = "saved data and ads up; filling at a third of the speed";
        // The whole text is compared, so a new percentage counts as a new stage, while a bar that
        // holds still is told once.
        if (stage != startupStage_) {
            startupStage_ = stage;
            engine::log::Info("{:.3f}s frame {}: start-up {}", engine::Time::realtimeSinceStartup(),
                              engine::Time::frameCount(), stage);
        }
    }
    if (auto curtain = LoadingControl::instance()) {
        std::string stage = "hidden";
        // The curtain's stage is its animator's current state, or plain "shown" when it is active
        // but has no animator.
        if (curtain->CheckActive()) stage = curtain->anim ? curtain->anim->currentState() : "shown";
        // Two animator states are renamed by what the player sees; other state names go to the log
        // as they are.
        if (stage == "init") stage = "closing";
        if (stage == "outanim") stage = "opening";
        if (stage != curtainStage_) {
            curtainStage_ = stage;
            engine::log::Info("{:.3f}s frame {}: curtain {}", engine::Time::realtimeSinceStartup(),
                              engine::Time::frameCount(), stage);
        }
    }
}

void RunReporter::ReportCoins() {
    auto manager = GameManager::Instance();
    // Since coins_ begins at 0, a run that starts without coins gives no line. The test is for
    // difference, not growth, so a reset to zero is told as well.
    if (!manager || manager->coin == coins_) return;
    coins_ = manager->coin;
    engine::log::Info("{:.3f}s frame {}: the run's coins {}", engine::Time::realtimeSinceStartup(),
                      engine::Time::frameCount(), coins_);
}

// The rivals as they come and go (a race's with their recordings, the banana mode's with the names
// on their boards) and the player's rank label whenever it changes during a race.
void RunReporter::ReportRivals() {
    auto racing = RacingControl::Instance();
    auto banana = BananaModeMananger::Instance();
    const size_t raceRivals = racing ? racing->BallBehaviourCustoms().size() : 0;
    const size_t bananaRivals = banana ? banana->BallBehaviourCustoms().size() : 0;
    // The report is triggered by the number of rivals of both modes together, not by their names,
    // so a name that changes later gives no line of its own.
    if (raceRivals + bananaRivals != rivals_) {
        rivals_ = raceRivals + bananaRivals;
        std::string which;
        // A race takes precedence over the banana mode. With neither, the pointer is null, which
        // ends the loop below before its first step.
        const std::vector<engine::Ref<BallBehaviourCustom>>* list =
            raceRivals > 0 ? &racing->BallBehaviourCustoms()
                           : (bananaRivals > 0 ? &banana->BallBehaviourCustoms() : nullptr);
        for (size_t k = 0; list && k < list->size(); ++k) {
            const auto& rival = (*list)[k];
            // An empty slot adds no name, though it is still part of the number told.
            if (!rival) continue;
            // A race tells the recordings, the banana mode the names its rivals carry.
            std::string name = rival->TxtDataName();
            const BallGyroCustom* visual = rival->ballGyroCustom.get();
            // Each link to the board's text may be absent; if one is, the recording's name found
            // above stays.
            if (raceRivals == 0 && visual && visual->boardIndexRacing && visual->boardIndexRacing->textMesh)
                name = visual->boardIndexRacing->textMesh->text;
            // The separator goes before all names but the first, so three rivals read "A, B, C".
            which += (which.empty() ? "" : ", ") + name;
        }
        if (rivals_ == 0)
            engine::log::Info("{:.3f}s frame {}: the rivals are gone", engine::Time::realtimeSinceStartup(),
                              engine::Time::frameCount());
        else
            engine::log::Info("{:.3f}s frame {}: {} {} rivals at the start: {}",
                              engine::Time::realtimeSinceStartup(), engine::Time::frameCount(),
                              raceRivals > 0 ? "race:" : "banana:", rivals_, which);
    }
    auto manager = GameManager::Instance();
    // Outside a running race the rank is the empty string. That clears rank_ without a line, so
    // the next race tells its first rank even when it equals the last one of the race before.
    const bool ranking = racing && racing->ischekc && manager && manager->gameType == GameType::racing;
    const std::string rank = ranking ? racing->GetPosStringRacing() : std::string();
    if (rank != rank_) {
        rank_ = rank;
        if (!rank.empty())
            engine::log::Info("{:.3f}s frame {}: race: the player runs {}",
                              engine::Time::realtimeSinceStartup(), engine::Time::frameCount(), rank);
    }
}

// After the rig's own step: a framing as it begins and again once its yaw has arrived and the
// sway is armed (in play the follow moves on every frame, so only its start is told); a shake as
// it begins and when the camera is back at rest.
void RunReporter::ReportCamera() {
    if (!camera_) return;
    const OrbitCamera& c = *camera_;
    std::string stage = c.framing();
    // An empty framing means there is nothing to tell yet, and the shake is not looked at either.
    if (stage.empty()) return;
    // The sway is left out of the play stage, because a stage text that varied with it would give
    // extra lines during play.
    if (stage == "play")
        stage = "play follow";
    else
        stage += c.swayArmed() ? " framing, swaying" : " framing, settling";
    // One framing normally gives two lines, first with "settling" and then with "swaying", because
    // the sway is part of the compared text.
    if (stage != cameraStage_) {
        cameraStage_ = stage;
        engine::log::Info(
            "{:.3f}s frame {}: camera {}: top {:.2f}, pitch {:.2f}, yaw {:.2f}, distance {:.2f}",
            engine::Time::realtimeSinceStartup(), engine::Time::frameCount(), stage, c.top(),
            c.currentAngleVertical, c.currentAngleHorizontal, c.currentDistance);
    }
    // Compared apart from the stage, so a shake can begin and end within one framing without that
    // framing being told again.
    if (c.isShaking() != cameraShaking_) {
        cameraShaking_ = c.isShaking();
        engine::log::Info("{:.3f}s frame {}: camera {}", engine::Time::realtimeSinceStartup(),
                          engine::Time::frameCount(), cameraShaking_ ? "shake began" : "back at rest");
    }
}

// The selected ball and which of its parts the visual wears.
void RunReporter::ReportSkin() {
    auto balls = DataBallManager::Instance();
    // Needs both the visual and the loaded ball data; with either absent there is no skin line.
    if (!giro_ || !balls || !balls->Data()) return;
    const int id = balls->Data()->IndexBall;
    // May be null for an id without an entry; the line then shows "?" beside the id.
    const BaseBall* entry = balls->GetBaseBall(id);
    std::string parts;
    // Pairs each part with its label, so a visual with a body and a tire but no core reads "body,
    // tire".
    for (const auto& [part, name] : {std::pair{giro_->objBody, "body"}, std::pair{giro_->objCore, "core"},
                                     std::pair{giro_->objTire, "tire"}})
        if (part) parts += std::string(parts.empty() ? "" : ", ") + name;
    engine::log::Info("{:.3f}s ball skin: {} (ball {}), wearing {}", engine::Time::realtimeSinceStartup(),
                      entry ? entry->nameBall : std::string("?"), id, parts.empty() ? "nothing" : parts);
}

// Where the visual's forward axis (the rolling axis) points and how far its pivot has spun.
void RunReporter::ReportVisual() {
    if (!giro_) return;
    const glm::vec3 f = giro_->transform().forward();
    // The angle between the pivot's local rotation and no rotation. It measures the distance from
    // rest and not the turns made, so a full turn reads as 0 again. Being local, it leaves out the
    // rotation of the pivot's own parents; without a pivot it is 0.
    const float spun = giro_->rotationParent
                           ? engine::math::Angle(giro_->rotationParent->transform().localRotation(),
                                                 engine::math::IdentityQuat())
                           : 0.0f;
    engine::log::Info(
        "{:.3f}s frame {}: ball visual faces ({:.2f}, {:.2f}, {:.2f}), pivot spun {:.1f} degrees",
        engine::Time::realtimeSinceStartup(), engine::Time::frameCount(), f.x, f.y, f.z, spun);
}

}  // namespace game
