#pragma once
// UIEvent: what a widget calls when something happens to it (a button's click, the end of a text
// edit). Two kinds of calls, run in this order:
// - bindings set in the template: a method of a component by name, with the constant argument
//   given there ({"target": "../Menu", "method": "Show", "arg": 2}); they are its reflected value;
// - listeners added by code (owner-bound actions; a dead owner's listener is skipped).
#include <vector>

#include "engine/assets/MethodBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Registry.h"

namespace engine {

class UIEvent {
  public:
    std::vector<MethodBinding> bindings;

    void AddListener(Action a) { listeners_.push_back(std::move(a)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Bindings first (each through the runtime's guard), then listeners.
    void Invoke() const;

  private:
    std::vector<Action> listeners_;
};

// In templates and the dump a UIEvent is its list of bindings.
template <>
struct FieldTraits<UIEvent> {
    static FieldType Describe() {
        FieldType t = FieldTraits<std::vector<MethodBinding>>::Describe();
        t.type = std::type_index(typeid(UIEvent));
        t.size = [](const void* p) { return static_cast<const UIEvent*>(p)->bindings.size(); };
        t.resize = [](void* p, size_t n) { static_cast<UIEvent*>(p)->bindings.resize(n); };
        t.at = [](void* p, size_t i) -> void* { return &static_cast<UIEvent*>(p)->bindings[i]; };
        return t;
    }
};

}  // namespace engine
