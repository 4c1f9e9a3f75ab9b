#pragma once
// MiniMapsPortal: the trigger of a mini-map portal. On a normal level the ball entering it offers
// an interstitial and switches play, behind the loading overlay, to a random mini map under a
// randomly drawn mini-map sky; at the end of a mini map it takes play back to the normal levels
// under the selected world's sky. The sky changes at once, while the overlay is still fading in.
#include "game/core/SingletonAbstract.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class MiniMapsPortal : public SingletonAbstract<MiniMapsPortal> {
  public:
    static void RegisterType();

    void LateAwake() override {}
    void LateStart() override {}

    void OnTriggerEnter(engine::Collider& other) override;
    // The loading overlay's road into a random mini map, and back to the normal chain.
    void ChangeMiniMaps();
    void ChangeNormal();

    int NumSkybox() const { return numSkybox; }
    void SetNumSkybox(int v) { numSkybox = v; }

    // The mini-map sky drawn at the last entry.
    int numSkybox = 0;
};

}  // namespace game
