/*
 * Invokes onClick for a delivered click unless the control is not interactable, and registers that
 * event by name.
 */
#include "engine/ui/Button.h"

#include "engine/core/Registry.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& /*e*/) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::RegisterType() {
    Registry::Register<Button>("Button").Base<Selectable>().Field("onClick", &Button::onClick);
}

}  // namespace engine
