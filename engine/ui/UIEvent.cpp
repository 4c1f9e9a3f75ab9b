#include "engine/ui/UIEvent.h"

namespace engine {

void UIEvent::Invoke() const {
    // Copies: a call may add or remove listeners, or rebind the event.
    const std::vector<MethodBinding> calls = bindings;
    for (const MethodBinding& b : calls) b.Invoke();
    const std::vector<Action> actions = listeners_;
    for (const Action& a : actions) a();
}

}  // namespace engine
