/*
 * Samples the ball on each fixed step while recording and builds an XML document in memory, which
 * StopRecording writes to disk in one go. StartRecording has to come first, as it creates the
 * document and the two nodes that Sample appends to: BallData gets an entry for each sampled step,
 * TouchData one for each finished touch. The frame counter ties the two together, a touch naming
 * the ball entry at which it began.
 */
#include "game/play/GameRecorder.h"

#include "engine/app/Application.h"
#include "engine/core/Registry.h"
#include "engine/device/NumberFormat.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/storage/StorageError.h"
#include "engine/time/Time.h"
#include "game/core/Game.h"
#include "game/core/Utils.h"
#include "game/play/BallBehaviour.h"

namespace game {

namespace {

// Decimal places of positions, rotations, velocities and durations; frame numbers are written as
// whole numbers.
constexpr int kDecimals = 5;

}  // namespace

void GameRecorder::RegisterType() {
    engine::Registry::Register<GameRecorder>("GameRecorder")
        .Field("isRecording", &GameRecorder::isRecording)
        .Field("recordFrameCount", &GameRecorder::recordFrameCount)
        .Field("tempTouchStart", &GameRecorder::tempTouchStart)
        .Field("tempTouchStartFrame", &GameRecorder::tempTouchStartFrame)
        .Field("tempFlickBegan", &GameRecorder::tempFlickBegan)
        .Field("fileName", &GameRecorder::fileName)
        // filePath is the data folder of the machine; kept out of the dump so runs compare.
        .Method("Init", &GameRecorder::Init)
        .Method("StartRecording", &GameRecorder::StartRecording)
        .Method("StopRecording", &GameRecorder::StopRecording);
}

void GameRecorder::OnEnable() {
    Init();
}

void GameRecorder::OnDisable() {
    // The recording in progress is lost; the next start replaces its document.
    isRecording = false;
}

// The file name is fixed from the level current at this moment. StartRecording does not work it
// out again, so after a level change Init must run before a recording is saved under the new name.
void GameRecorder::Init() {
    isRecording = false;
    filePath = engine::Application::persistentDataPath() + "/";
    fileName = FileNameFor(Game::currentLevelName());
}

// Dots are removed from the level name, so "Level1.2" gives "GameRecording_Level12.xml". The name
// is taken by value, which leaves the caller's string unchanged.
std::string GameRecorder::FileNameFor(std::string levelName) {
    std::erase(levelName, '.');
    return "GameRecording_" + levelName + ".xml";
}

void GameRecorder::StartRecording() {
    isRecording = true;
    recordFrameCount = 0;
    tempFlickBegan = false;
    // Replacing the document frees one that was never saved. The node handles point into the
    // document, so both are taken again from the new one.
    xmlDocument = std::make_unique<engine::XmlDocument>();
    pugi::xml_node root = xmlDocument->Doc().append_child("GameRecord");
    rootNodeBallData = root.append_child("BallData");
    rootNodeTouchData = root.append_child("TouchData");
}

void GameRecorder::StopRecording() {
    // A second stop does nothing, so it cannot write over the file just saved.
    if (!isRecording) return;
    // Cleared before the save, so recording has ended even if writing fails.
    isRecording = false;
    const std::string path = filePath + fileName;
    const engine::Nanos began = engine::Time::realtimeNs();
    try {
        if (xmlDocument) xmlDocument->SaveFile(path, engine::XmlLayout::OneLine);
    } catch (const engine::StorageError& e) {
        // A storage failure is logged and the recording dropped, not kept for another try;
        // exceptions of other types pass on to the caller.
        engine::log::Error("GameRecorder -> StopRecording - saving xml failed: {}", e.what());
        xmlDocument.reset();
        return;
    }
    const double seconds = static_cast<double>(engine::Time::realtimeNs() - began) * 1e-9;
    engine::log::DebugText("GameRecorder -> StopRecording - saving xml took: " +
                           engine::device::FormatFixed(seconds, 9) + " path:" + path);
    xmlDocument.reset();
    rootNodeBallData = {};
    rootNodeTouchData = {};
}

// Pixels become fractions of the screen, so a recording does not depend on the resolution: x 540
// on a screen 1080 wide gives 0.5. z is passed through.
GameRecorder::Vec3 GameRecorder::ConvertTouchPosToScreenRelative(Vec3 touchPos) const {
    return {touchPos.x / static_cast<float>(engine::Screen::width()),
            touchPos.y / static_cast<float>(engine::Screen::height()), touchPos.z};
}

void GameRecorder::CreateAttribute(engine::XmlDocument& /*xmlDoc*/, pugi::xml_node parentXmlNode,
                                   const std::string& attributeName, const std::string& attributeValue) {
    // pugixml copies both strings, so callers may pass temporaries.
    parentXmlNode.append_attribute(attributeName.c_str()).set_value(attributeValue.c_str());
}

std::string GameRecorder::NumberToString(float value) {
    return engine::device::FormatFixed(Vesmaro::Utils::RoundFloat(value, kDecimals), kDecimals);
}

void GameRecorder::FixedUpdate() {
    if (isRecording) Sample();
}

void GameRecorder::Sample() {
    using Utils = Vesmaro::Utils;
    auto ball = BallBehaviour::GetInstance();
    // A step without a ball or document is neither stored nor counted, which keeps
    // recordFrameCount equal to the number of ball entries.
    if (!ball || !xmlDocument) return;
    Vec3 position, velocity, angularVelocity, touchPosition, heading;
    engine::math::Quat rotation;
    bool touch = false;
    Utils::TouchState state = Utils::TouchState::touchNone;
    ball->GetRecordData(position, rotation, velocity, angularVelocity, touch, touchPosition, state, heading);

    // A begin is only remembered here; the touch entry is written at its end. A second begin
    // before an end replaces the first.
    if (touch && state == Utils::TouchState::touchBegin) {
        tempFlickBegan = true;
        tempTouchStart = touchPosition;
        tempTouchStartFrame = recordFrameCount;
    } else if (touch && state == Utils::TouchState::touchEnd && tempFlickBegan) {
        // An end counts only after a begin seen in this recording, so a finger already down when
        // recording started leaves no entry.
        tempFlickBegan = false;
        pugi::xml_node t = rootNodeTouchData.append_child("t");
        // Measured in fixed steps, not clock time: a touch from frame 10 to frame 25 with steps of
        // 0.02 seconds lasts 0.3 seconds.
        const float duration =
            engine::Time::fixedDeltaTime() * static_cast<float>(recordFrameCount - tempTouchStartFrame);
        CreateAttribute(*xmlDocument, t, "f", std::to_string(tempTouchStartFrame));
        CreateAttribute(*xmlDocument, t, "posS",
                        Utils::Vector3ToString(ConvertTouchPosToScreenRelative(tempTouchStart), kDecimals));
        CreateAttribute(*xmlDocument, t, "posE",
                        Utils::Vector3ToString(ConvertTouchPosToScreenRelative(touchPosition), kDecimals));
        CreateAttribute(*xmlDocument, t, "dur", NumberToString(duration));
    }

    pugi::xml_node b = rootNodeBallData.append_child("b");
    CreateAttribute(*xmlDocument, b, "pos", Utils::Vector3ToString(position, kDecimals));
    CreateAttribute(*xmlDocument, b, "rot", Utils::QuaternionToString(rotation, kDecimals));
    CreateAttribute(*xmlDocument, b, "vel", Utils::Vector3ToString(velocity, kDecimals));
    CreateAttribute(*xmlDocument, b, "avel", Utils::Vector3ToString(angularVelocity, kDecimals));
    CreateAttribute(*xmlDocument, b, "heading", Utils::Vector3ToString(heading, kDecimals));
    // Raised last, so a touch beginning in this step carries the zero-based index of the ball
    // entry just added.
    ++recordFrameCount;
}

}  // namespace game
