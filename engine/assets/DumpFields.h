#pragma once
// DumpFields: a component's reflected fields as JSON, in registration order (the bases' first),
// in the forms templates read; references as the target's scene path or null.
#include <nlohmann/json.hpp>

namespace engine {

class Component;

nlohmann::ordered_json DumpFields(const Component& c);

}  // namespace engine
