/*
 * Keeps the tables of registered component types and enums and answers lookups by name or C++
 * type. byName owns the TypeInfo records and byType points into them, so the two must change
 * together. Method and field lookups start at the given type and climb the base links, so the
 * nearest registration wins. A failed lookup gives nullptr rather than an exception.
 */
#include "engine/core/Registry.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
struct Tables {
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::map<std::type_index, TypeInfo*> byType;
    std::map<std::type_index, EnumInfo> enums;
};
// Built on first use, so it is ready even for a call made during static initialisation.
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

// Guards the casts in Get and Set. The match is exact: asking an int field for a float throws.
void FieldInfo::Check(std::type_index t) const {
    if (t != valueType) throw std::logic_error("field '" + name + "' does not hold that type");
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->methods.find(n);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const TypeInfo* TypeInfo::TransformType() const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t->transformType) return t->transformType;
    return nullptr;
}

// With base fields enabled and speed, and derived fields speed and size, the result is enabled,
// speed, size, where speed is the derived entry. The pointers reach into the fields vectors, so
// adding a field later may invalidate them.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (base) out = base->AllFields();
    for (auto& f : fields) {
        // A field registered again on a derived type replaces the base's entry in place.
        auto same =
            std::find_if(out.begin(), out.end(), [&](const FieldInfo* o) { return o->name == f.name; });
        if (same != out.end())
            *same = &f;
        else
            out.push_back(&f);
    }
    return out;
}

// If two names share a value, the one listed first is returned.
const std::string* EnumInfo::NameOf(int64_t v) const {
    for (auto& [n, value] : values)
        if (value == v) return &n;
    return nullptr;
}

const int64_t* EnumInfo::ValueOf(const std::string& n) const {
    for (auto& [name, value] : values)
        if (name == n) return &value;
    return nullptr;
}

EnumInfo& Registry::EmplaceEnum(const std::string& name, std::type_index type) {
    EnumInfo& info = T().enums[type];
    info.name = name;
    return info;
}

const EnumInfo* Registry::FindEnum(std::type_index t) {
    auto it = T().enums.find(t);
    return it == T().enums.end() ? nullptr : &it->second;
}

// Registering a name again reuses its record, so base pointers to it stay valid; earlier fields
// and methods remain unless replaced.
TypeInfo& Registry::Emplace(const std::string& name, std::type_index type) {
    auto& slot = T().byName[name];
    if (!slot) slot = std::make_unique<TypeInfo>();
    slot->name = name;
    slot->type = type;
    T().byType[type] = slot.get();
    return *slot;
}

const TypeInfo* Registry::BehaviourType() {
    if (!Of<Behaviour>()) Behaviour::RegisterType();
    return Of<Behaviour>();
}

const TypeInfo* Registry::Find(const std::string& name) {
    auto it = T().byName.find(name);
    return it == T().byName.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Of(std::type_index t) {
    auto it = T().byType.find(t);
    return it == T().byType.end() ? nullptr : it->second;
}

// typeid sees the object's dynamic type. An unregistered subclass gives nullptr, not its base's
// entry.
const TypeInfo* Registry::Of(const Component& c) {
    return Of(std::type_index(typeid(c)));
}

std::vector<const TypeInfo*> Registry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, info] : T().byName) out.push_back(info.get());
    return out;
}

// TypeInfo pointers obtained earlier dangle after this.
void Registry::Clear() {
    T().byType.clear();
    T().byName.clear();
    T().enums.clear();
}

}  // namespace engine
