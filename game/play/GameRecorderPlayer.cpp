/*
 * Replays a recorded run in three stages. RefreshRecord parses the text resource into a
 * RunRecording and moves its lists into the component, Play rewinds the counters, and FixedUpdate
 * then has ApplyStep feed the ball one entry per physics step until the positions run out. Two
 * flags gate this: isAvailable must be set by a complete load before Play does anything, and
 * isPlaying must be set before a step is applied.
 */
#include "game/play/GameRecorderPlayer.h"

#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/storage/StorageError.h"
#include "game/core/Game.h"
#include "game/play/BallBehaviour.h"
#include "game/play/RunRecording.h"
#include "game/play/TutorialInterface.h"

namespace game {

namespace {
const std::string kNoRecord = "GameRecorderPlayer -> RefreshRecord - no record found (Exception UNKNOWN)";
}

void GameRecorderPlayer::RegisterType() {
    engine::Registry::Register<GameRecorderPlayer>("GameRecorderPlayer")
        .Field("resumeAfterPlay", &GameRecorderPlayer::resumeAfterPlay)
        .Field("recordPosition", &GameRecorderPlayer::recordPosition)
        .Field("recordRotation", &GameRecorderPlayer::recordRotation)
        .Field("recordVelocity", &GameRecorderPlayer::recordVelocity)
        .Field("recordAngularVelocity", &GameRecorderPlayer::recordAngularVelocity)
        .Field("recordTouchFrames", &GameRecorderPlayer::recordTouchFrames)
        .Field("recordTouchStarts", &GameRecorderPlayer::recordTouchStarts)
        .Field("recordTouchEnds", &GameRecorderPlayer::recordTouchEnds)
        .Field("recordTouchDurations", &GameRecorderPlayer::recordTouchDurations)
        .Field("isAvailable", &GameRecorderPlayer::isAvailable)
        .Field("isPlaying", &GameRecorderPlayer::isPlaying)
        .Field("recordFrame", &GameRecorderPlayer::recordFrame)
        .Field("currentStepTouches", &GameRecorderPlayer::currentStepTouches)
        .Field("haveTouches", &GameRecorderPlayer::haveTouches)
        .Asset("data", &GameRecorderPlayer::data, "TextAsset")
        .Method("Init", &GameRecorderPlayer::Init)
        .Method("RefreshRecord", &GameRecorderPlayer::RefreshRecord)
        .Method("Stop", &GameRecorderPlayer::Stop);
}

void GameRecorderPlayer::OnEnable() {
    Init();
}

void GameRecorderPlayer::FixedUpdate() {
    if (isPlaying) ApplyStep();
}

// The lists are dropped here and OnEnable leaves isAvailable false, so after a disable the next
// Play needs refreshRecord set, or a RefreshRecord call before it.
void GameRecorderPlayer::OnDisable() {
    isAvailable = false;
    isPlaying = false;
    ClearLists();
}

// Lowers the flags only. Lists already loaded stay in memory, but Play refuses them until
// RefreshRecord has run again.
void GameRecorderPlayer::Init() {
    isAvailable = false;
    isPlaying = false;
}

void GameRecorderPlayer::ClearLists() {
    recordPosition.clear();
    recordRotation.clear();
    recordVelocity.clear();
    recordAngularVelocity.clear();
    recordTouchFrames.clear();
    recordTouchStarts.clear();
    recordTouchEnds.clear();
    recordTouchDurations.clear();
}

// Moves the lists out, so `record` must not be read afterwards. Each old list is replaced whole,
// never appended to.
void GameRecorderPlayer::Take(RunRecording& record) {
    recordPosition = std::move(record.positions);
    recordRotation = std::move(record.rotations);
    recordVelocity = std::move(record.velocities);
    recordAngularVelocity = std::move(record.angularVelocities);
    recordTouchFrames = std::move(record.touchFrames);
    recordTouchStarts = std::move(record.touchStarts);
    recordTouchEnds = std::move(record.touchEnds);
    recordTouchDurations = std::move(record.touchDurations);
}

void GameRecorderPlayer::RefreshRecord() {
    // Lowered before anything can fail, so every early return below leaves the recording
    // unavailable.
    isAvailable = false;
    ClearLists();
    if (data.empty()) return;
    // The recording is a packaged text held in memory: only its content can fail to parse.
    std::string error;
    auto text = engine::Resources::TryLoad<engine::TextAsset>(data, &error);
    if (!text) {
        engine::log::Error("{}: {}", kNoRecord, error);
        return;
    }
    // Filled as a local, so a storage error leaves the component's lists empty rather than half
    // replaced.
    RunRecording record;
    try {
        RunRecording::Read(text->text(), record);
    } catch (const engine::StorageError&) {
        engine::log::Error("{}", kNoRecord);
        return;
    } catch (const std::invalid_argument& e) {
        // The load is abandoned with what was read so far.
        engine::log::Error("GameRecorderPlayer -> RefreshRecord - '{}': {}", data, e.what());
        // The partial lists can be looked at, but isAvailable is still false and Play will not run
        // them.
        Take(record);
        return;
    }
    Take(record);
    engine::log::DebugText("GameRecorderPlayer -> RefreshRecord - record found : frames = " +
                           std::to_string(recordPosition.size()) +
                           ", touches = " + std::to_string(recordTouchFrames.size()));
    isAvailable = true;
}

void GameRecorderPlayer::Play(bool restartLevel, bool refreshRecord) {
    // The refresh comes first because it decides isAvailable, which the next line tests.
    if (refreshRecord) RefreshRecord();
    if (!isAvailable) return;
    if (restartLevel) Game::Respawn(true, 0.0f);
    // The ball is not touched yet: step 0 is applied by the next FixedUpdate. Calling this during
    // a replay starts it again from step 0.
    isPlaying = true;
    recordFrame = 0;
    currentStepTouches = 0;
    haveTouches = !recordTouchFrames.empty();
}

void GameRecorderPlayer::Stop() {
    engine::log::DebugText("2");
    isPlaying = false;
    if (auto ball = BallBehaviour::GetInstance()) ball->ResumeMovement();
}

void GameRecorderPlayer::ApplyStep() {
    // The positions alone set the length. The rotation, velocity and angular velocity lists are
    // read with the same index, so they need at least as many entries.
    const int steps = static_cast<int>(recordPosition.size());
    const int i = recordFrame;
    auto ball = BallBehaviour::GetInstance();
    // A recording without steps ends in its first step, with nothing to read.
    if (i < steps) {
        if (ball)
            ball->SetManualData(recordPosition[i], recordRotation[i], recordVelocity[i],
                                recordAngularVelocity[i]);
        // Advances even when there is no ball, so the replay still ends after its recorded number
        // of steps.
        recordFrame = i + 1;
        // The next flick only, in file order. A flick that went down in the first five steps is
        // due at once, so it shows at step 0 instead of holding back every later hint.
        const int touches = static_cast<int>(recordTouchFrames.size());
        if (haveTouches && currentStepTouches < touches &&
            i + kHintLead >= recordTouchFrames[currentStepTouches]) {
            const int t = currentStepTouches;
            TutorialInterface::ShowSwipe(recordTouchStarts[t], recordTouchEnds[t], recordTouchDurations[t],
                                         true);
            ++currentStepTouches;
            if (currentStepTouches >= touches) haveTouches = false;
        }
    }
    // Tested after the increment: with 3 steps, the call that applies index 2 raises recordFrame
    // to 3 and ends the replay in that same physics step. Without resumeAfterPlay the ball is not
    // handed back here; Stop does that.
    if (recordFrame >= steps) {
        isPlaying = false;
        if (resumeAfterPlay) {
            engine::log::DebugText("1");
            if (ball) ball->ResumeMovement();
        }
    }
}

}  // namespace game
