#pragma once
// MethodBinding: a call of a registered method on a component, set in a template (button
// clicks, event lists): {"target": {"path": "../Panel", "component": "Menu"}, "method": "Show",
// "arg": 2}. The method and the argument's type are checked when the template is built.
#include <string>

#include "engine/core/Registry.h"

namespace engine {

struct MethodBinding {
    Ref<Component> target;
    std::string method;
    MethodArg arg;  // monostate for methods without an argument

    // Calls the method (through Runtime::Guard); false when the target is gone or the method is
    // not a plain registered method of it.
    bool Invoke() const;
};

template <>
struct FieldTraits<MethodBinding> {
    static FieldType Describe() { return MakeFieldType<MethodBinding>(FieldKind::Binding); }
};

}  // namespace engine
