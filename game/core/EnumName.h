#pragma once
// EnumName: the registered member name of an enumeration value ("menu", "gameplay_die"), for
// log lines and the dump; the number itself when the enumeration or the value is not registered.
#include <string>
#include <typeindex>

#include "engine/core/Registry.h"

namespace game {

template <class E>
std::string EnumName(E value) {
    const auto v = static_cast<int64_t>(value);
    if (const engine::EnumInfo* info = engine::Registry::FindEnum(std::type_index(typeid(E))))
        if (const std::string* name = info->NameOf(v)) return *name;
    return std::to_string(v);
}

}  // namespace game
