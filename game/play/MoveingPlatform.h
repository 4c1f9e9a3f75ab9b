#pragma once
// MoveingPlatform: a platform of a course piece that slides between two offsets from where it stood
// when its piece became the current level, moved kinematically every physics step so that the
// ball is pushed and carried. The offsets run along the world axes whatever the piece's turn. Its
// movement sound swells over the first half of each move and fades over the second.
#include "engine/audio/AudioSource.h"
#include "game/play/MoveCycle.h"

namespace game {

class MoveingPlatform : public MoveCycle {
  public:
    static void RegisterType();

    void Start() override;

    // World position at CallStart; the offsets are added to it.
    Vec3 originPos{0.0f};

  protected:
    void MoveTo(const Vec3& from, const Vec3& to, float p) override;
    void SnapTo(const Vec3& v) override;
    void OnCallStart() override;
    void OnProgress(float p) override;

    // A looping movement sound; may be empty.
    engine::Ref<engine::AudioSource> aud;
};

}  // namespace game
