#include "game/play/GameRecorderPlayer.h"

#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/storage/StorageError.h"
#include "game/play/RunRecording.h"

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

void GameRecorderPlayer::OnDisable() {
    isAvailable = false;
    isPlaying = false;
    ClearLists();
}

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
    RunRecording record;
    try {
        RunRecording::Read(text->text(), record);
    } catch (const engine::StorageError&) {
        engine::log::Error("{}", kNoRecord);
        return;
    } catch (const std::invalid_argument& e) {
        // The load is abandoned with what was read so far.
        engine::log::Error("GameRecorderPlayer -> RefreshRecord - '{}': {}", data, e.what());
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
    engine::log::DebugText("GameRecorderPlayer.Play(" + std::string(restartLevel ? "true" : "false") + ", " +
                           (refreshRecord ? "true" : "false") + ")");
}

void GameRecorderPlayer::Stop() {
    engine::log::DebugText("GameRecorderPlayer.Stop()");
}

}  // namespace game
