#pragma once
// The component registry: every component type registers once (explicitly, from its own
// `static void RegisterType()`, which its module's RegisterComponents calls) with its name, a
// factory, its methods by name and its reflected fields. The same table serves invokes, routines
// started by name, button bindings, animation events, templates and the dump.
//
//   void Spinner::RegisterType() {
//       engine::Registry::Register<Spinner>("Spinner")
//           .Field("speed", &Spinner::speed)                       // a member: read and written as is
//           .Property("radius", &Spinner::radius, &Spinner::setRadius)  // a write calls the setter
//           .Method("Spin", &Spinner::Spin);
//   }
//
// Fields and properties: a reflected value is either a plain member (`.Field`) or a getter/setter
// pair (`.Property`). Every reader and writer (templates, the dump, tweens, the animator, the UI)
// goes through FieldInfo::Read / FieldInfo::Write (or the typed Get / Set), so a write through the
// registry acts exactly as calling the setter would. Use a property wherever storing the member
// alone does nothing (a collider's switch, a body's mass). `.OnWrite(&T::Hook)` names a member run
// after any registry write to a plain field registered by that same builder, for groups of members
// one call applies (a material's three numbers).
//
// `.ReadOnly("isPlaying", &T::isPlaying)` shows state that only the component itself changes
// (a source's play flag, a particle count): the dump reads it, and a write (a template, a tween)
// throws std::logic_error naming the field.
//
// Every Behaviour has the property "enabled" (on setEnabled); a behaviour type's base defaults to
// the registered "Behaviour" type, so its fields list starts with it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;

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

// ---- Fields: the reflected values of a component (templates, the dump, animation). ----
// The core describes where a field lives and what it holds; reading and writing JSON, templates
// and references is the asset module's job.
enum class FieldKind {
    Int,
    Int64,
    Float,
    Double,
    Bool,
    String,
    Enum,  // integers with registered names (Registry::Enum)
    Vec2,
    Vec3,
    Vec4,  // also colours: "#RRGGBB(AA)" or [r, g, b, a]
    Quat,
    Curve,         // engine::math::AnimationCurve
    ObjectRef,     // Ref<GameObject>
    ComponentRef,  // Ref<T>, T a component type
    Template,      // a template by asset path (engine::TemplateRef, asset module)
    AssetName,     // a plain string naming an asset of `assetKind`
    Binding,       // a method call bound to a component (engine::MethodBinding, asset module)
    List,          // std::vector of any of these
    Struct         // a plain value type whose members are fields of their own (StructFields)
};

struct StructMember;

// What a value at some address holds, with type-erased access for the open kinds.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::type_index type = typeid(void);  // the value's type; a Ref's target type; the enum type
    std::string assetKind;                // AssetName only
    // Enum: the value as an integer.
    std::function<int64_t(const void*)> getEnum;
    std::function<void(void*, int64_t)> setEnum;
    // Refs: the live target (nullptr when empty or dead); storing refuses a target of the wrong type.
    std::function<Object*(const void*)> getRef;
    std::function<bool(void*, Object*)> setRef;
    // List: the element type and the container.
    std::shared_ptr<const FieldType> element;
    std::function<size_t(const void*)> size;
    std::function<void(void*, size_t)> resize;
    std::function<void*(void*, size_t)> at;
    // Lists that can be absent (std::optional<std::vector<E>>): absent is not empty, and templates
    // and the dump write it as null. Empty for plain lists, which null merely empties.
    std::function<bool(const void*)> isAbsent;
    std::function<void(void*)> setAbsent;
    // Struct: the members, in declaration order.
    std::shared_ptr<const std::vector<StructMember>> members;
};

// One member of a Struct value: where it lives inside the value and what it holds.
struct StructMember {
    std::string name;
    FieldType type;
    std::function<void*(void*)> at;
};

struct FieldInfo {
    std::string name;
    FieldType type;
    std::type_index valueType = typeid(void);  // the C++ type of the value (the member's, the getter's)
    bool property = false;                     // a getter/setter pair rather than a member
    bool readOnly = false;                     // a getter alone: every write throws

    // Calls `use` with the current value: the member itself, or what the getter returned.
    void Read(const Component& c, const std::function<void(const void*)>& use) const { read(c, use); }
    // Calls `change` with the value to edit in place; it returns whether the edit is complete. A
    // property edits a copy of the getter's value, handed to the setter only when complete; a plain
    // member is edited in place, and the type's OnWrite hook runs when complete. A setter's
    // exception passes through. Returns what `change` returned.
    bool Write(Component& c, const std::function<bool(void*)>& change) const { return write(c, change); }

    // Typed forms for callers that know the type; a wrong M throws std::logic_error.
    template <class M>
    M Get(const Component& c) const {
        Check(typeid(M));
        M out{};
        Read(c, [&](const void* p) { out = *static_cast<const M*>(p); });
        return out;
    }
    template <class M>
    void Set(Component& c, const M& value) const {
        Check(typeid(M));
        Write(c, [&](void* p) {
            *static_cast<M*>(p) = value;
            return true;
        });
    }

    // Filled by TypeBuilder.
    std::function<void(const Component&, const std::function<void(const void*)>&)> read;
    std::function<bool(Component&, const std::function<bool(void*)>&)> write;

  private:
    void Check(std::type_index t) const;
};

// Names of an enum's members, for fields that accept either the integer or the name.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
    const std::string* NameOf(int64_t v) const;
    const int64_t* ValueOf(const std::string& n) const;
};

// FieldTraits<M>::Describe() tells the registry what a member of type M holds. Modules add
// specialisations for their own value types (the asset module's TemplateRef and MethodBinding).
template <class M, class = void>
struct FieldTraits {
    static_assert(sizeof(M) == 0, "no FieldTraits for this member type");
};

template <class M>
FieldType MakeFieldType(FieldKind kind) {
    FieldType t;
    t.kind = kind;
    t.type = std::type_index(typeid(M));
    return t;
}
#define ENGINE_PLAIN_FIELD(M, K)                                               \
    template <>                                                                \
    struct FieldTraits<M> {                                                    \
        static FieldType Describe() { return MakeFieldType<M>(FieldKind::K); } \
    }
ENGINE_PLAIN_FIELD(int, Int);
ENGINE_PLAIN_FIELD(int64_t, Int64);
ENGINE_PLAIN_FIELD(float, Float);
ENGINE_PLAIN_FIELD(double, Double);
ENGINE_PLAIN_FIELD(bool, Bool);
ENGINE_PLAIN_FIELD(std::string, String);
ENGINE_PLAIN_FIELD(glm::vec2, Vec2);
ENGINE_PLAIN_FIELD(glm::vec3, Vec3);
ENGINE_PLAIN_FIELD(glm::vec4, Vec4);
ENGINE_PLAIN_FIELD(glm::quat, Quat);
ENGINE_PLAIN_FIELD(math::AnimationCurve, Curve);
#undef ENGINE_PLAIN_FIELD

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static FieldType Describe() {
        FieldType t = MakeFieldType<E>(FieldKind::Enum);
        t.getEnum = [](const void* p) { return static_cast<int64_t>(*static_cast<const E*>(p)); };
        t.setEnum = [](void* p, int64_t v) { *static_cast<E*>(p) = static_cast<E>(v); };
        return t;
    }
};

// Ref<GameObject> is an object reference; Ref<T> of a component type a component reference.
template <class T>
struct FieldTraits<Ref<T>> {
    static FieldType Describe() {
        FieldType t =
            MakeFieldType<T>(std::is_same_v<T, GameObject> ? FieldKind::ObjectRef : FieldKind::ComponentRef);
        t.getRef = [](const void* p) -> Object* { return static_cast<const Ref<T>*>(p)->get(); };
        t.setRef = [](void* p, Object* o) {
            T* typed = o ? dynamic_cast<T*>(o) : nullptr;
            if (o && !typed) return false;
            *static_cast<Ref<T>*>(p) = Ref<T>(typed);
            return true;
        };
        return t;
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static FieldType Describe() {
        FieldType t = MakeFieldType<std::vector<E>>(FieldKind::List);
        t.element = std::make_shared<FieldType>(FieldTraits<E>::Describe());
        t.size = [](const void* p) { return static_cast<const std::vector<E>*>(p)->size(); };
        t.resize = [](void* p, size_t n) { static_cast<std::vector<E>*>(p)->resize(n); };
        t.at = [](void* p, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(p))[i]; };
        return t;
    }
};

// The field type of a string (or list of strings) naming an asset of `kind`.
template <class M>
FieldType AssetFieldType(const std::string& kind) {
    static_assert(std::is_same_v<M, std::string> || std::is_same_v<M, std::vector<std::string>>,
                  "asset names are strings");
    FieldType ft = FieldTraits<M>::Describe();
    FieldType* leaf = &ft;
    std::shared_ptr<FieldType> elem;
    if (ft.kind == FieldKind::List) {
        elem = std::make_shared<FieldType>(*ft.element);
        ft.element = elem;
        leaf = elem.get();
    }
    leaf->kind = FieldKind::AssetName;
    leaf->assetKind = kind;
    return ft;
}

// A plain value type (a catalogue entry, a reward) becomes a Struct field by listing its members
// in a static `Fields` beside them:
//
//     struct Reward {
//         RewardType type = RewardType::coin;
//         float value = 0;
//         static void Fields(engine::StructFields<Reward>& f) {
//             f.Field("type", &Reward::type).Field("value", &Reward::value);
//         }
//     };
//
// Templates write such a value as an object of its members (absent ones keep their defaults) and
// the dump writes every member.
template <class S>
class StructFields {
  public:
    template <class M>
    StructFields& Field(const std::string& name, M S::*member) {
        return Put(name, FieldTraits<M>::Describe(), member);
    }
    // A string (or list of strings) naming an asset of `kind`.
    template <class M>
    StructFields& Asset(const std::string& name, M S::*member, const std::string& kind) {
        return Put(name, AssetFieldType<M>(kind), member);
    }

    std::vector<StructMember> members;

  private:
    template <class M>
    StructFields& Put(const std::string& name, FieldType type, M S::*member) {
        members.push_back(
            {name, std::move(type), [member](void* p) -> void* { return &(static_cast<S*>(p)->*member); }});
        return *this;
    }
};

template <class S>
concept ReflectedStruct = std::is_class_v<S> && requires(StructFields<S>& f) {
    S::Fields(f);
};

template <ReflectedStruct S>
struct FieldTraits<S> {
    static FieldType Describe() {
        FieldType t = MakeFieldType<S>(FieldKind::Struct);
        // Described once per type: members may nest further structs and lists.
        static const std::shared_ptr<const std::vector<StructMember>> members = [] {
            StructFields<S> f;
            S::Fields(f);
            return std::make_shared<const std::vector<StructMember>>(std::move(f.members));
        }();
        t.members = members;
        return t;
    }
};

// A list that may be absent: sized, resized and indexed like a plain list, resizing an absent one
// first makes it present.
template <class E>
struct FieldTraits<std::optional<std::vector<E>>> {
    using L = std::optional<std::vector<E>>;
    static FieldType Describe() {
        FieldType t = MakeFieldType<L>(FieldKind::List);
        t.element = std::make_shared<FieldType>(FieldTraits<E>::Describe());
        t.size = [](const void* p) {
            const L& l = *static_cast<const L*>(p);
            return l ? l->size() : size_t{0};
        };
        t.resize = [](void* p, size_t n) {
            L& l = *static_cast<L*>(p);
            if (!l) l.emplace();
            l->resize(n);
        };
        t.at = [](void* p, size_t i) -> void* { return &(**static_cast<L*>(p))[i]; };
        t.isAbsent = [](const void* p) { return !static_cast<const L*>(p)->has_value(); };
        t.setAbsent = [](void* p) { static_cast<L*>(p)->reset(); };
        return t;
    }
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> factory;  // empty for abstract types
    std::map<std::string, MethodInfo> methods;

    // Looks the method up on this type, then on its registered bases.
    const MethodInfo* FindMethod(const std::string& name) const;

    std::vector<FieldInfo> fields;  // in registration order
    // Runs after a registry write to one of this type's plain fields (TypeBuilder::OnWrite).
    std::function<void(Component&)> onWrite;
    // Objects that carry this component are built with a transform of this registered type in
    // place of the plain one (TypeBuilder::BuiltWith); null for the plain Transform.
    const TypeInfo* transformType = nullptr;
    // This type's transform type, or its nearest base's.
    const TypeInfo* TransformType() const;
    // Looks the field up on this type, then on its registered bases.
    const FieldInfo* FindField(const std::string& name) const;
    // Every field, the bases' first.
    std::vector<const FieldInfo*> AllFields() const;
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
    // The "Behaviour" entry, registered on first need.
    static const TypeInfo* BehaviourType();

    // Registers the member names of an enum used by fields.
    template <class E>
    static void Enum(const std::string& name, std::initializer_list<std::pair<const char*, E>> values) {
        EnumInfo& info = EmplaceEnum(name, std::type_index(typeid(E)));
        info.values.clear();
        for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<int64_t>(v));
    }
    static const EnumInfo* FindEnum(std::type_index t);
    static EnumInfo& EmplaceEnum(const std::string& name, std::type_index type);
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // The registered base type (registered first when it has a RegisterType and is not yet).
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        if constexpr (requires { B::RegisterType(); }) {
            if (!Registry::Of<B>()) B::RegisterType();
        }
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
    // A reflected member: `.Field("speed", &T::speed)`. Reads and writes touch the member only.
    template <class C, class M>
    TypeBuilder& Field(const std::string& name, M C::*member) {
        return AddMember(name, FieldTraits<M>::Describe(), member);
    }
    // A reflected property: `.Property("radius", &T::radius, &T::setRadius)`. The getter returns
    // M or const M&; the setter takes M or const M&. A registry write calls the setter.
    template <class CG, class G, class CS, class S>
    TypeBuilder& Property(const std::string& name, G (CG::*getter)() const, void (CS::*setter)(S)) {
        using M = std::remove_cvref_t<G>;
        return AddProperty<M>(name, FieldTraits<M>::Describe(), getter, setter);
    }
    // A reflected value with a getter only (returning M or const M&): read by the dump, never
    // written; a write throws std::logic_error.
    template <class CG, class G>
    TypeBuilder& ReadOnly(const std::string& name, G (CG::*getter)() const) {
        using M = std::remove_cvref_t<G>;
        static_assert(std::is_base_of_v<CG, T>);
        FieldInfo fi{name, FieldTraits<M>::Describe(), std::type_index(typeid(M)), true};
        fi.readOnly = true;
        fi.read = [getter](const Component& c, const std::function<void(const void*)>& use) {
            const M& value = (static_cast<const T&>(c).*getter)();
            use(&value);
        };
        fi.write = [name](Component&, const std::function<bool(void*)>&) -> bool {
            throw std::logic_error("'" + name + "' is read-only");
        };
        return Put(std::move(fi));
    }
    // A string (or list of strings) naming an asset of `kind`: `.Asset("sprite", &T::sprite, "Sprite")`.
    template <class C, class M>
    TypeBuilder& Asset(const std::string& name, M C::*member, const std::string& kind) {
        return AddMember(name, AssetType<M>(kind), member);
    }
    // The same as a property: `.Asset("sprite", &T::sprite, &T::setSprite, "Sprite")`.
    template <class CG, class G, class CS, class S>
    TypeBuilder& Asset(const std::string& name, G (CG::*getter)() const, void (CS::*setter)(S),
                       const std::string& kind) {
        using M = std::remove_cvref_t<G>;
        return AddProperty<M>(name, AssetType<M>(kind), getter, setter);
    }
    // Templates build objects that carry this component with a transform of type X (a registered
    // Transform type, such as the UI's RectTransform) in place of the plain one.
    template <class X>
    TypeBuilder& BuiltWith() {
        static_assert(std::is_base_of_v<Transform, X>);
        info_.transformType = Registry::Of<X>();
        return *this;
    }
    // A member run after every registry write to a plain field registered by this builder.
    template <class C>
    TypeBuilder& OnWrite(void (C::*hook)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.onWrite = [hook](Component& c) { (Self(c).*hook)(); };
        return *this;
    }
    // A routine method `Routine Name()`: StartCoroutine("Name") and StopCoroutine("Name") find it;
    // calling it through the table (a button, an animation event) starts it.
    template <class C>
    TypeBuilder& Routine(const std::string& name, engine::Routine (C::*m)()) {
        static_assert(std::is_base_of_v<Behaviour, T>, "routines run on behaviours");
        Add(name, MethodKind::Routine,
            [name](Component& c, const MethodArg&) { static_cast<Behaviour&>(c).StartCoroutine(name); });
        info_.methods[name].routine = [m](Component& c) -> engine::Routine { return (Self(c).*m)(); };
        return *this;
    }
    TypeInfo& info() { return info_; }

  private:
    static T& Self(Component& c) { return static_cast<T&>(c); }
    template <class M>
    static FieldType AssetType(const std::string& kind) {
        return AssetFieldType<M>(kind);
    }
    template <class C, class M>
    TypeBuilder& AddMember(const std::string& name, FieldType type, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo fi{name, std::move(type), std::type_index(typeid(M))};
        fi.read = [member](const Component& c, const std::function<void(const void*)>& use) {
            use(&(static_cast<const T&>(c).*member));
        };
        const TypeInfo* owner = &info_;
        fi.write = [member, owner](Component& c, const std::function<bool(void*)>& change) {
            if (!change(&(Self(c).*member))) return false;
            if (owner->onWrite) owner->onWrite(c);
            return true;
        };
        return Put(std::move(fi));
    }
    template <class M, class CG, class G, class CS, class S>
    TypeBuilder& AddProperty(const std::string& name, FieldType type, G (CG::*getter)() const,
                             void (CS::*setter)(S)) {
        static_assert(std::is_base_of_v<CG, T> && std::is_base_of_v<CS, T>);
        static_assert(std::is_same_v<std::remove_cvref_t<S>, M>,
                      "the getter and the setter disagree on the type");
        static_assert(std::is_copy_constructible_v<M>);
        FieldInfo fi{name, std::move(type), std::type_index(typeid(M)), true};
        fi.read = [getter](const Component& c, const std::function<void(const void*)>& use) {
            const M& value = (static_cast<const T&>(c).*getter)();
            use(&value);
        };
        fi.write = [getter, setter](Component& c, const std::function<bool(void*)>& change) {
            M value = (Self(c).*getter)();
            if (!change(&value)) return false;
            (Self(c).*setter)(std::move(value));
            return true;
        };
        return Put(std::move(fi));
    }
    TypeBuilder& Put(FieldInfo fi) {
        for (auto& f : info_.fields)
            if (f.name == fi.name) {
                f = std::move(fi);
                return *this;
            }
        info_.fields.push_back(std::move(fi));
        return *this;
    }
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
        info.factory = [] {
            auto c = std::make_unique<T>();
            if constexpr (std::is_base_of_v<Behaviour, T>)
                static_cast<Behaviour&>(*c).passes_ = Behaviour::PassesOf<T>();
            return std::unique_ptr<Component>(std::move(c));
        };
    }
    if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_same_v<Behaviour, T>) {
        if (!info.base) info.base = BehaviourType();
    }
    return TypeBuilder<T>(info);
}

}  // namespace engine
