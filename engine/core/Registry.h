#pragma once
// The component registry: every component type registers once (explicitly, from its module's
// RegisterComponents) with its name, a factory and its methods by name. The same table serves
// invokes, routines started by name, button bindings, animation events, templates and the dump.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Routine;

using MethodArg = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;
enum class MethodKind { Void, Int, Float, Bool, String, ObjectRef, Routine };

struct MethodInfo {
    std::string name;
    MethodKind kind = MethodKind::Void;
    // Calls the method; the argument must match `kind` (monostate for Void and Routine).
    std::function<void(Component&, const MethodArg&)> call;
    // For routine methods: starts the routine on the component (set by the scheduler's builder).
    std::function<Routine(Component&)> routine;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> factory;  // empty for abstract types
    std::map<std::string, MethodInfo> methods;

    // Looks the method up on this type, then on its registered bases.
    const MethodInfo* FindMethod(const std::string& name) const;
};

template <class T>
class TypeBuilder;

class Registry {
  public:
    template <class T>
    static TypeBuilder<T> Register(const std::string& name);

    static const TypeInfo* Find(const std::string& name);
    static const TypeInfo* Of(const Component& c);
    static const TypeInfo* Of(std::type_index t);
    template <class T>
    static const TypeInfo* Of() {
        return Of(std::type_index(typeid(T)));
    }
    // Every registered type, by name.
    static std::vector<const TypeInfo*> All();
    static void Clear();

    static TypeInfo& Emplace(const std::string& name, std::type_index type);
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base = Registry::Of<B>();
        return *this;
    }
    template <class C>
    TypeBuilder& Method(const std::string& name, void (C::*m)()) {
        return Add(name, MethodKind::Void, [m](Component& c, const MethodArg&) { (Self(c).*m)(); });
    }
    template <class C>
    TypeBuilder& Method(const std::string& name, void (C::*m)(int)) {
        return Add(name, MethodKind::Int,
                   [m](Component& c, const MethodArg& a) { (Self(c).*m)(std::get<int>(a)); });
    }
    template <class C>
    TypeBuilder& Method(const std::string& name, void (C::*m)(float)) {
        return Add(name, MethodKind::Float,
                   [m](Component& c, const MethodArg& a) { (Self(c).*m)(std::get<float>(a)); });
    }
    template <class C>
    TypeBuilder& Method(const std::string& name, void (C::*m)(bool)) {
        return Add(name, MethodKind::Bool,
                   [m](Component& c, const MethodArg& a) { (Self(c).*m)(std::get<bool>(a)); });
    }
    template <class C>
    TypeBuilder& Method(const std::string& name, void (C::*m)(const std::string&)) {
        return Add(name, MethodKind::String,
                   [m](Component& c, const MethodArg& a) { (Self(c).*m)(std::get<std::string>(a)); });
    }
    template <class C>
    TypeBuilder& Method(const std::string& name, void (C::*m)(std::string)) {
        return Add(name, MethodKind::String,
                   [m](Component& c, const MethodArg& a) { (Self(c).*m)(std::get<std::string>(a)); });
    }
    template <class C, class U>
    TypeBuilder& Method(const std::string& name, void (C::*m)(Ref<U>)) {
        return Add(name, MethodKind::ObjectRef, [m](Component& c, const MethodArg& a) {
            (Self(c).*m)(std::get<Ref<Object>>(a).template As<U>());
        });
    }
    TypeInfo& info() { return info_; }

  private:
    static T& Self(Component& c) { return static_cast<T&>(c); }
    TypeBuilder& Add(const std::string& name, MethodKind kind,
                     std::function<void(Component&, const MethodArg&)> fn) {
        MethodInfo& mi = info_.methods[name];
        mi.name = name;
        mi.kind = kind;
        mi.call = std::move(fn);
        return *this;
    }
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> Registry::Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo& info = Emplace(name, std::type_index(typeid(T)));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info.factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    return TypeBuilder<T>(info);
}

}  // namespace engine
