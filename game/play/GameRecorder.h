#pragma once
// GameRecorder: writes a run recording of the player ball, a developer tool started and stopped
// from the recording panel. Every physics step while recording it appends one "b" element with
// the ball's pose, velocities and heading, and one "t" element for every flick (finger-down to
// finger-up) that ended in that step; the stop saves the one-line document as
// "GameRecording_<level name without dots>.xml" in the data folder.
//
// The document:  <GameRecord><BallData><b pos rot vel avel heading/>...</BallData>
//                <TouchData><t f posS posE dur/>...</TouchData></GameRecord>
// with numbers rounded to 5 decimals and written culture-independently (Vesmaro::Utils).
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"
#include "engine/storage/XmlDocument.h"

namespace game {

class GameRecorder : public engine::Behaviour {
  public:
    using Vec3 = engine::math::Vec3;

    static void RegisterType();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // Takes the file's folder and name, from the level name of this moment.
    void Init();
    // Drops any document still held and begins a fresh one.
    void StartRecording();
    // Saves and ends the recording; nothing while idle. A save that fails is logged and the
    // recorder left idle, so the caller (the end of a run) goes on.
    void StopRecording();
    // Pixels (origin lower left) to fractions of the current screen; z is kept.
    Vec3 ConvertTouchPosToScreenRelative(Vec3 touchPos) const;
    static void CreateAttribute(engine::XmlDocument& xmlDoc, pugi::xml_node parentXmlNode,
                                const std::string& attributeName, const std::string& attributeValue);

    // "GameRecording_" + the level name with every "." removed + ".xml".
    static std::string FileNameFor(std::string levelName);
    // The number form of the recordings: 5 decimals, "." whatever the culture.
    static std::string NumberToString(float value);

    // Fields, in declaration order.
    bool isRecording = false;
    int recordFrameCount = 0;
    Vec3 tempTouchStart{0.0f};
    int tempTouchStartFrame = 0;
    bool tempFlickBegan = false;
    std::unique_ptr<engine::XmlDocument> xmlDocument;
    pugi::xml_node rootNodeBallData;
    pugi::xml_node rootNodeTouchData;
    std::string fileName;
    std::string filePath;

  private:
    void Sample();
};

}  // namespace game
