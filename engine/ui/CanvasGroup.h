#pragma once
// CanvasGroup: one alpha and one input switch for a whole UI subtree. The renderer multiplies
// the alphas of the enabled groups above a graphic; the event system skips the raycast targets
// under a group that does not block raycasts, and selectables under a non-interactable group
// ignore the pointer. A group with ignoreParentGroups stops the walk upwards.
#include "engine/core/Behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
  public:
    float alpha() const { return alpha_; }
    void setAlpha(float a);  // clamped to 0..1
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // The groups' combined effect at `g` (its own groups and those above it).
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect At(const GameObject& g);

    static void RegisterType();

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
