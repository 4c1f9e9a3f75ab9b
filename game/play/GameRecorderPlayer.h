#pragma once
// GameRecorderPlayer: loads one packaged run recording (`data`, a text resource) into its step
// and flick lists. Replaying it onto the player ball comes later; Play and Stop only log.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

namespace game {

struct RunRecording;

class GameRecorderPlayer : public engine::Behaviour {
  public:
    using Vec3 = engine::math::Vec3;
    using Quat = engine::math::Quat;

    static void RegisterType();

    void OnEnable() override;
    void OnDisable() override;

    void Init();
    // Loads `data`; afterwards `isAvailable` tells whether a recording is ready.
    void RefreshRecord();
    void Play(bool restartLevel, bool refreshRecord);
    void Stop();

    // Fields, in declaration order.
    bool resumeAfterPlay = true;
    std::vector<Vec3> recordPosition;
    std::vector<Quat> recordRotation;
    std::vector<Vec3> recordVelocity;
    std::vector<Vec3> recordAngularVelocity;
    std::vector<int> recordTouchFrames;
    std::vector<Vec3> recordTouchStarts;
    std::vector<Vec3> recordTouchEnds;
    std::vector<float> recordTouchDurations;
    bool isAvailable = false;
    bool isPlaying = false;
    int recordFrame = 0;
    int currentStepTouches = 0;
    bool haveTouches = false;
    // The resource path of the recording ("Recordings/GameRecording_1"); empty for none.
    std::string data;

  private:
    void ClearLists();
    void Take(RunRecording& record);
};

}  // namespace game
