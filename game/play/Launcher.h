#pragma once
// Launcher: the firing schedule that boulder and projectile launchers share, written once. Once
// enabled it waits its delay from the next physics step, then fires on a fixed time grid of
// `interval` seconds from the step in which the delay ended, each shot offset from its grid time
// by a fresh uniform offset in [-intervalVariation, +intervalVariation] from the run's random
// source. The offsets never add up, a shot due within half a step fires in the present step, and
// at most one shot fires per step. A world reset sends it back to its delay; firing stays enabled.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

namespace game {

class Launcher : public engine::Behaviour {
  public:
    using Vec3 = engine::math::Vec3;

    void Awake() override;
    void OnDestroy() override;
    // The firing step.
    void FixedUpdate() override;
    // Creates and launches one object.
    virtual void Shot() = 0;

    float delay = 0.0f;
    float interval = 1.0f;
    float intervalVariation = 0.0f;
    bool isActive = false;
    // The delay is to be (re)started on the next physics step.
    bool init = true;
    float startTime = 0.0f;
    bool running = false;
    // Base of the grid: it advances by exactly `interval` per shot.
    float lastIntervalTime = 0.0f;
    float nextDuration = 0.0f;

  protected:
    Launcher() = default;

    // Both launchers' world reset: they wait their delay again; what they launched removes itself.
    void OnWorldReset();
    // A fresh offset from the grid.
    float Offset() const;
    // A launcher's template that is missing or lacks its component is told once, then skipped.
    void WarnOnce(const std::string& what);

  private:
    bool warned_ = false;
};

}  // namespace game
