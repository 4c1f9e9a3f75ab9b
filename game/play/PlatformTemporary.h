#pragma once
// PlatformTemporary: a vanishing platform of a course piece, live from the moment the piece exists.
// When the player's ball touches it, it greys out over `fadeTime` seconds ("_Saturation" from 1
// down towards 0.25, each material's "_Color" towards a dark grey) and then disappears (collider
// and renderer off). The ball's reset after a fall, and a world reset, make it whole again. Its
// clock runs in physics steps and stands still while a level loads.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

namespace game {

class PlatformTemporary : public engine::Behaviour {
  public:
    static void RegisterType();

    void Start() override;
    // The fade step.
    void FixedUpdate() override;
    // The touch test.
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDestroy() override;

    // Whole again: solid, drawn, in its colours from the start.
    void Reset();
    // Starts the fade as the ball's touch would. For the scene.
    void Activate();
    // For the scene.
    void SetFadeTime(float duration);
    // Collider and renderer off.
    void Disappear();

    float fadeTime = 2.0f;

    // State (the dump shows it).
    engine::Ref<engine::Collider> theCollider;
    engine::Ref<engine::Renderer> theRenderer;
    engine::math::Vec4 finalColor{0.0f};
    std::vector<engine::math::Vec4> originalColors;
    bool running = false;
    float startTime = 0.0f;
    float myTime = -9999.0f;

  private:
    void OnBallReset();
    void OnWorldReset();
    // The clock now, 0 before its first step.
    float Now() const;
};

}  // namespace game
