/*
 * Passes each registered field of a component through FieldCodec::Write; a component whose type is
 * not registered gives an empty object, not null.
 */
#include "engine/assets/DumpFields.h"

#include "engine/assets/FieldCodec.h"
#include "engine/core/Registry.h"

namespace engine {

nlohmann::ordered_json DumpFields(const Component& c) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    const TypeInfo* info = Registry::Of(c);
    if (!info) return out;
    for (const FieldInfo* f : info->AllFields()) out[f->name] = FieldCodec::Write(*f, c);
    return out;
}

}  // namespace engine
