#pragma once
// BallBehaviourCustom: a rival ball of the race and banana modes. It is not steered: it replays a
// run recorded earlier, one recorded frame per physics step, as a kinematic body, and its visual
// (BallGyroCustom) follows it and rolls exactly as the player's visual does. Rivals take the
// bananas they roll through, for themselves: the player's count does not change.
//
// A rival waits at the start after Init, replays after Play, and when its last frame is replayed
// it finishes: in a race it glides to the finish point, in the banana mode it stops. It is never
// restarted; every new map makes new rivals.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class BallGyroCustom;

class BallBehaviourCustom : public engine::Behaviour {
  public:
    using Vec3 = engine::math::Vec3;
    using Quat = engine::math::Quat;

    static void RegisterType();

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Ready at the start of `trs` with a random skin and the recording `data_`, not moving.
    void Init(engine::Ref<engine::Transform> trs, std::shared_ptr<const engine::TextAsset> data_);
    // Reads `txtData` into the frame and swipe lists. A recording that does not load, or a frame
    // or swipe that lacks a value, leaves every list empty.
    void RefreshRecord();
    // Still, 0.5 above `trs`, facing along it.
    void SetToStartPoint(engine::Ref<engine::Transform> trs);
    // The replay begins with the next physics step.
    void Play();
    void SetManualData(Vec3 position_, Quat rotation_, Vec3 velocity_, Vec3 angularVelocity_, Vec3 heading_);
    // After the last frame: a race glides to the finish point, the banana mode stops.
    void CallFinish();
    void StopMovement();
    // The board shows `v` only while the replay runs, so a finished rival keeps its last rank.
    void ChangeText(const std::string& v);
    void ChangeTextName(const std::string& v);
    // Gives the skin back to its pool before the rival is destroyed.
    void ClearPool();

    bool IsPlaying() const { return isPlaying; }
    void SetIsPlaying(bool v) { isPlaying = v; }
    std::string TxtDataName() const { return txtData ? txtData->name() : std::string(); }

    // Fields, in declaration order.
    bool isPlaying = false;
    engine::Ref<engine::Rigidbody> rigidbody;
    bool resumeAfterPlay = true;
    std::vector<Vec3> recordPosition;
    std::vector<Quat> recordRotation;
    std::vector<Vec3> recordVelocity;
    std::vector<Vec3> recordAngularVelocity;
    std::vector<Vec3> recordHeading;
    std::vector<int> recordTouchFrames;
    std::vector<Vec3> recordTouchStarts;
    std::vector<Vec3> recordTouchEnds;
    std::vector<float> recordTouchDurations;
    // The next frame to replay; it only grows.
    int recordFrame = 0;
    Vec3 heading{0.0f, 0.0f, 1.0f};
    float velocityMagnitude = 0.0f;
    Vec3 velocity{0.0f};
    float angularVelocityMagnitude = 0.0f;
    Vec3 angularVelocity{0.0f};
    engine::Ref<BallGyroCustom> ballGyroCustom;
    std::shared_ptr<const engine::TextAsset> txtData;

  private:
    void ClearLists();
    void ClearMotion();
    // The opposite of the visual's right axis: the heading of a rival that stands still.
    void HeadingFromVisual();
};

}  // namespace game
