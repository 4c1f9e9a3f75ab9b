#pragma once
// HammerControl: a hammer of a course piece that swings between two sets of world angles once its
// piece becomes the current level. The angles are interpolated and then made one rotation (z, then
// x, then y, about the world axes), applied kinematically to its pivot body every physics step so
// that the head strikes the ball through the physics engine. A turn of the piece does not turn it.
#include "game/play/MoveCycle.h"

namespace game {

class HammerControl : public MoveCycle {
  public:
    static void RegisterType();

  protected:
    void MoveTo(const Vec3& from, const Vec3& to, float p) override;
    void SnapTo(const Vec3& v) override;
};

}  // namespace game
