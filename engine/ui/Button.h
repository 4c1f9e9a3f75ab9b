#pragma once
// Button: a control that runs its onClick when the first pointer presses and releases on it
// (without a drag taken by something else between), while it is interactable. In a template:
//   {"type": "Button", "fields": {"onClick": [{"target": "../../UIControl", "method": "BtnPlay"},
//                                             {"target": "../Audio", "method": "Play", "arg": 3}]}}
// Each binding calls a registered method by name, with its constant argument where it has one;
// code adds listeners with onClick.AddListener({*this, [this] { ... }}).
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    Button() = default;

    UIEvent onClick;

    void OnPointerClick(PointerEventData& e) override;

    static void RegisterType();
};

}  // namespace engine
