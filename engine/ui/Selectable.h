#pragma once
// Selectable: the base of the controls (Button, Slider, InputField): an interactable switch and
// the graphic that shows the control. A control takes the pointer only while it is interactable,
// active and enabled, and no enabled canvas group above it turns interaction off.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Behaviour {
  public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    const Ref<Graphic>& targetGraphic() const { return targetGraphic_; }
    void setTargetGraphic(const Ref<Graphic>& g) { targetGraphic_ = g; }

    bool IsInteractable() const;

    static void RegisterType();

  protected:
    Selectable() = default;

  private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
};

}  // namespace engine
