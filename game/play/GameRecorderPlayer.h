#pragma once
// GameRecorderPlayer: loads one packaged run recording (`data`, a text resource) into its step
// and flick lists and replays it onto the player ball, one recorded step per physics step,
// showing each recorded flick as a swipe hint five steps before its finger went down.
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
    void FixedUpdate() override;
    void OnDisable() override;

    void Init();
    // Loads `data`; afterwards `isAvailable` tells whether a recording is ready.
    void RefreshRecord();
    // Nothing at all (not even the restart) unless a recording is available.
    void Play(bool restartLevel, bool refreshRecord);
    // Ends the replay and hands the ball back to its physics, whatever `resumeAfterPlay` says.
    void Stop();
    // How many steps ahead of its finger-down a flick's hint starts.
    static constexpr int kHintLead = 5;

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
    // Applies step `recordFrame` to the ball and shows the hint that is due.
    void ApplyStep();
    void Take(RunRecording& record);
};

}  // namespace game
