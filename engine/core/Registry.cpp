#include "engine/core/Registry.h"

#include <algorithm>

namespace engine {

namespace {
struct Tables {
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->methods.find(n);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

TypeInfo& Registry::Emplace(const std::string& name, std::type_index type) {
    auto& slot = T().byName[name];
    if (!slot) slot = std::make_unique<TypeInfo>();
    slot->name = name;
    slot->type = type;
    T().byType[type] = slot.get();
    return *slot;
}

const TypeInfo* Registry::Find(const std::string& name) {
    auto it = T().byName.find(name);
    return it == T().byName.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Of(std::type_index t) {
    auto it = T().byType.find(t);
    return it == T().byType.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Of(const Component& c) {
    return Of(std::type_index(typeid(c)));
}

std::vector<const TypeInfo*> Registry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, info] : T().byName) out.push_back(info.get());
    return out;
}

void Registry::Clear() {
    T().byType.clear();
    T().byName.clear();
}

}  // namespace engine
